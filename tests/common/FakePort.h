// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkError.h"
#include "SerialPort.h"

#include <QList>
#include <QSet>

/// A port stand-in with a chosen set of existing and busy ports; it records
/// every open attempt and never talks to anything.
class FakePort : public SerialPort
{
public:
    FakePort(QSet<int> existing, QSet<int> busy)
        : m_existing(std::move(existing))
        , m_busy(std::move(busy))
    {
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
    void putChar(char) override { requireOpen(); }
    void putString(QByteArrayView) override { requireOpen(); }
    quint16 outBuffFree() const override { return BufferSize; }
    void flushInBuffer() override {}
    void flushOutBuffer() override {}
    // A busy port exists, so it counts as available.
    bool isPortAvailable(int n) const override { return m_existing.contains(n); }
    QString parityName() const override { return m_parity; }

    void setParityName(const QString &name) { m_parity = name; }
    const QList<int> &openAttempts() const { return m_attempts; }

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
};
