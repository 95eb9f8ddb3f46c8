// SPDX-License-Identifier: GPL-3.0-or-later
#include "SensorLink.h"

#include "LinkError.h"
#include "SerialPort.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

SensorLink::SensorLink(QObject *parent)
    : QObject(parent)
{
    // Delays are minimum waits, so the timers must not fire early.
    m_timeout.setSingleShot(true);
    m_timeout.setTimerType(Qt::PreciseTimer);
    m_timeout.setInterval(TimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, &SensorLink::onTimeout);

    m_dl1.setSingleShot(true);
    m_dl1.setTimerType(Qt::PreciseTimer);
    m_dl1.setInterval(10);
    connect(&m_dl1, &QTimer::timeout, this, &SensorLink::onDelayElapsed);

    m_checkTimer.setSingleShot(true);
    m_checkTimer.setTimerType(Qt::PreciseTimer);
    m_checkTimer.setInterval(CheckIntervalMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &SensorLink::checkTimerExpired);
}

SensorLink::~SensorLink() = default;

void SensorLink::setPort(std::unique_ptr<SerialPort> port)
{
    if (m_port)
        disconnect(m_port.get(), nullptr, this, nullptr);
    m_port = std::move(port);
    if (!m_port)
        return;
    connect(m_port.get(), &SerialPort::bytesReceived, this,
            [this](const QByteArray &bytes) { feed(bytes); });
    connect(m_port.get(), &SerialPort::portFailed, this, &SensorLink::portFailed);
}

SerialPort &SensorLink::port() const
{
    if (!m_port)
        throw LinkError(QStringLiteral("No serial port selected"));
    return *m_port;
}

void SensorLink::enable(Receiver r)
{
    m_framer.enable(r);
}

void SensorLink::disable(Receiver r)
{
    m_framer.disable(r);
}

bool SensorLink::isEnabled(Receiver r) const
{
    return m_framer.isEnabled(r);
}

void SensorLink::send(QByteArrayView text)
{
    if (!text.isEmpty())
        port().putString(text);
}

void SensorLink::sendChar(char c)
{
    port().putChar(c);
}

void SensorLink::sendTerminator()
{
    SerialPort &p = port();
    if (p.outBuffFree() >= 1)
        p.putChar('\r');
}

void SensorLink::delay(int ms)
{
    m_dl1.stop();
    m_flags.DelayElapsed = false;
    m_dl1.setInterval(ms);
    m_dl1.start();
    waitUntil([this] { return m_flags.DelayElapsed; });
}

void SensorLink::idle(int ms)
{
    bool elapsed = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [&elapsed] { elapsed = true; });
    timer.start(ms);
    waitUntil([&elapsed] { return elapsed; });
}

void SensorLink::awaitPacket(Receiver r, const StopCondition &extraStop)
{
    waitUntil([&] {
        return m_flags.PacketArrived[indexOf(r)] || m_flags.TimeoutFired
            || (extraStop && extraStop());
    });
}

bool SensorLink::guardAllowsSend(Guard guard) const
{
    switch (guard) {
    case Guard::None:
        return true;
    case Guard::MoreThanOneFree:
        return port().outBuffFree() > 1;
    case Guard::AtLeastOneFree:
        return port().outBuffFree() >= 1;
    }
    return false;
}

void SensorLink::transact(Receiver r, QByteArrayView command, const Options &options)
{
    m_flags.TimeoutFired = false;
    m_flags.PacketArrived[indexOf(r)] = false;
    enable(r);
    try {
        if (options.flush) {
            port().flushInBuffer();
            port().flushOutBuffer();
        }
        if (guardAllowsSend(options.guard)) {
            send(command);
            sendTerminator();
        }
    } catch (...) {
        // A failed put ends the transaction; the receiver must not stay
        // armed to swallow whatever arrives later.
        disable(r);
        throw;
    }
    if (!m_timeout.isActive())
        m_timeout.start();
    ++m_openTransactions;
    try {
        awaitPacket(r, options.extraStop);
    } catch (...) {
        --m_openTransactions;
        throw;
    }
    --m_openTransactions;
    m_timeout.stop();
    disable(r);
}

void SensorLink::startCheckTimer()
{
    m_checkTimer.start();
}

void SensorLink::stopCheckTimer()
{
    m_checkTimer.stop();
}

void SensorLink::feed(QByteArrayView bytes)
{
    m_framer.feed(bytes, [this](Receiver r, const QByteArray &text) {
        QPointer<SensorLink> self(this);
        emit packetReceived(r, text);
        if (self)
            m_flags.PacketArrived[indexOf(r)] = true;
    });
}

void SensorLink::onTimeout()
{
    m_flags.CommsFailed = true;
    m_flags.TimeoutFired = true;
}

void SensorLink::onDelayElapsed()
{
    m_flags.DelayElapsed = true;
}

void SensorLink::waitUntil(const std::function<bool()> &done)
{
    // Blocks on the event queue: timer, packet and user events are delivered
    // while waiting, and nothing spins when the queue is empty.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
