// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkError.h"
#include "SerialPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

/// A port stand-in that never talks to anything. It plays a chosen set of
/// existing and busy ports and records every open attempt; it records what is
/// put and flushed, and when each command ended; it reports a chosen
/// output-buffer room; and the test plays the sensor's replies, at once,
/// later, or from a responder that sees every put.
///
/// Like the real backends, puts and flushes on a closed port throw LinkError,
/// and so does a put that does not fit into the room left.
class FakePort : public SerialPort
{
public:
    /// Called after each put with the bytes just queued.
    using Responder = std::function<void(const QByteArray &put)>;

    /// Port 1, the only one, already open: a link's port.
    FakePort()
        : m_existing({1})
        , m_number(1)
        , m_open(true)
    {
        m_clock.start();
    }

    /// Closed, on no port yet, among existing ports of which the busy ones
    /// refuse to open.
    FakePort(QSet<int> existing, QSet<int> busy)
        : m_existing(std::move(existing))
        , m_busy(std::move(busy))
    {
        m_clock.start();
    }

    void setPortNumber(int n) override { m_number = n; }
    int portNumber() const override { return m_number; }
    void open() override
    {
        m_attempts.append(m_number);
        if (!m_existing.contains(m_number) || m_busy.contains(m_number))
            throw LinkError(QStringLiteral("Cannot open %1").arg(portName(m_number)));
        m_open = true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }

    void putChar(char c) override { putString(QByteArrayView(&c, 1)); }
    void putString(QByteArrayView text) override
    {
        requireOpen();
        if (text.size() > m_free)
            throw LinkError(QStringLiteral("Output buffer full"));
        const QByteArray bytes = text.toByteArray();
        m_sent += bytes;
        m_operations << QStringLiteral("put:") + QString::fromLatin1(bytes);
        for (char c : bytes) {
            if (c == '\r')
                m_terminatorTimes << m_clock.elapsed();
        }
        if (m_responder)
            m_responder(bytes);
    }
    quint16 outBuffFree() const override { return m_free; }
    void flushInBuffer() override
    {
        requireOpen();
        m_operations << QStringLiteral("flushIn");
    }
    void flushOutBuffer() override
    {
        requireOpen();
        m_operations << QStringLiteral("flushOut");
    }
    // A busy port exists, so it counts as available.
    bool isPortAvailable(int n) const override { return m_existing.contains(n); }
    QString parityName() const override { return m_parity; }

    void setParityName(const QString &name) { m_parity = name; }
    void setOutBuffFree(quint16 free) { m_free = free; }
    void setResponder(Responder responder) { m_responder = std::move(responder); }

    /// Bytes arrive from the sensor now.
    void inject(const QByteArray &bytes) { emit bytesReceived(bytes); }
    /// Bytes arrive from the sensor after ms milliseconds.
    void injectLater(int ms, const QByteArray &bytes)
    {
        QTimer::singleShot(ms, this, [this, bytes] { inject(bytes); });
    }
    /// The device vanishes: closed, and the failure told.
    void fail(const QString &message)
    {
        m_open = false;
        emit portFailed(message);
    }

    /// Every port number open() was asked for, in order.
    const QList<int> &openAttempts() const { return m_attempts; }
    /// Everything put, in order.
    const QByteArray &sent() const { return m_sent; }
    /// "flushIn", "flushOut" and "put:<bytes>" in the order they happened.
    const QStringList &operations() const { return m_operations; }
    /// Milliseconds since construction at which each carriage return was put.
    const QList<qint64> &terminatorTimes() const { return m_terminatorTimes; }

private:
    void requireOpen() const
    {
        if (!m_open)
            throw LinkError(QStringLiteral("Port not open"));
    }

    QSet<int> m_existing;
    QSet<int> m_busy;
    QList<int> m_attempts;
    QString m_parity = QStringLiteral("None");
    int m_number = 0;
    bool m_open = false;
    quint16 m_free = BufferSize;
    QByteArray m_sent;
    QStringList m_operations;
    QList<qint64> m_terminatorTimes;
    QElapsedTimer m_clock;
    Responder m_responder;
};
