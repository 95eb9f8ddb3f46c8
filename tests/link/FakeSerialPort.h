// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SerialPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include <functional>

/// A port for link tests: records what is put and flushed, reports a chosen
/// output-buffer room and lets the test play the sensor's replies.
class FakeSerialPort : public SerialPort
{
public:
    /// Called after each put with the bytes just queued.
    using Responder = std::function<void(const QByteArray &put)>;

    FakeSerialPort();

    void setPortNumber(int n) override { m_portNumber = n; }
    int portNumber() const override { return m_portNumber; }
    void open() override { m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }

    void putChar(char c) override;
    void putString(QByteArrayView text) override;
    quint16 outBuffFree() const override { return m_free; }
    void flushInBuffer() override;
    void flushOutBuffer() override;
    bool isPortAvailable(int n) const override { return n == m_portNumber; }

    void setOutBuffFree(quint16 free) { m_free = free; }
    void setResponder(Responder responder) { m_responder = std::move(responder); }

    /// Bytes arrive from the sensor now.
    void inject(const QByteArray &bytes) { emit bytesReceived(bytes); }
    /// Bytes arrive from the sensor after ms milliseconds.
    void injectLater(int ms, const QByteArray &bytes);
    void fail(const QString &message) { emit portFailed(message); }

    /// Everything put, in order.
    const QByteArray &sent() const { return m_sent; }
    /// "flushIn", "flushOut" and "put:<bytes>" in the order they happened.
    const QStringList &operations() const { return m_operations; }
    /// Milliseconds since construction at which each carriage return was put.
    const QList<qint64> &terminatorTimes() const { return m_terminatorTimes; }

private:
    int m_portNumber = 1;
    bool m_open = true;
    quint16 m_free = BufferSize;
    QByteArray m_sent;
    QStringList m_operations;
    QList<qint64> m_terminatorTimes;
    QElapsedTimer m_clock;
    Responder m_responder;
};
