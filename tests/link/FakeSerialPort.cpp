// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeSerialPort.h"

#include "LinkError.h"

#include <QTimer>

// Plays a serial port in memory: putChar goes through putString, which logs the bytes and then
// calls the responder, so a test can answer a command from within the put.
FakeSerialPort::FakeSerialPort()
{
    m_clock.start();
}

void FakeSerialPort::putChar(char c)
{
    putString(QByteArrayView(&c, 1));
}

void FakeSerialPort::putString(QByteArrayView text)
{
    if (!m_open)
        throw LinkError(QStringLiteral("Port not open"));
    // Refuses the whole put before anything is logged; no part of it is sent.
    if (text.size() > m_free)
        throw LinkError(QStringLiteral("Output buffer full"));
    const QByteArray bytes = text.toByteArray();
    m_sent += bytes;
    m_operations << QStringLiteral("put:") + QString::fromLatin1(bytes);
    for (char c : bytes) {
        if (c == '\r')
            m_terminatorTimes << m_clock.elapsed();
    }
    // Comes last, so a responder that puts again finds this put already logged.
    if (m_responder)
        m_responder(bytes);
}

void FakeSerialPort::flushInBuffer()
{
    if (!m_open)
        throw LinkError(QStringLiteral("Port not open"));
    m_operations << QStringLiteral("flushIn");
}

void FakeSerialPort::flushOutBuffer()
{
    if (!m_open)
        throw LinkError(QStringLiteral("Port not open"));
    m_operations << QStringLiteral("flushOut");
}

void FakeSerialPort::injectLater(int ms, const QByteArray &bytes)
{
    // With this as context, the timer is dropped if the port is destroyed first.
    QTimer::singleShot(ms, this, [this, bytes] { inject(bytes); });
}
