// SPDX-License-Identifier: GPL-3.0-or-later
#include "Watchdog.h"

#include "SensorLink.h"

#include <exception>

Watchdog::Watchdog(SensorLink &link, WatchdogHooks hooks, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_hooks(std::move(hooks))
{
    connect(&m_link, &SensorLink::checkTimerExpired, this, &Watchdog::CheckTimerTimer);
}

bool Watchdog::dataArrived() const
{
    return m_link.flags().PacketArrived[indexOf(Receiver::DataPkt)];
}

void Watchdog::CheckTimerTimer()
{
    // A check that fell due inside another exchange's wait would nest a
    // transaction in it: the shared Timeout would be stopped under the outer
    // wait, which then never ends. That exchange reports its own failure, and
    // a successful read-out schedules the next check.
    if (m_link.transactionOpen())
        return;
    // Runs from a timer, so nothing may escape to Qt; whatever happens the
    // probe gives DataPkt back.
    try {
        check();
    } catch (const std::exception &e) {
        m_link.disable(Receiver::DataPkt);
        if (m_hooks.reportError)
            m_hooks.reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        m_link.disable(Receiver::DataPkt);
        if (m_hooks.reportError)
            m_hooks.reportError(QStringLiteral("Unknown error"));
    }
    m_link.packetArrived(Receiver::DataPkt) = false;
    m_link.flags().WatchdogProbe = false;
}

void Watchdog::check()
{
    m_link.flags().WatchdogProbe = true;
    m_link.stopCheckTimer();

    m_link.packetArrived(Receiver::DataPkt) = false;
    m_link.enable(Receiver::DataPkt);
    m_link.sendTerminator();
    m_link.delay(ProbeDelayMs);

    if (!dataArrived()) {
        m_link.sendTerminator();
        m_link.delay(ProbeDelayMs);
    }
    if (dataArrived())
        return;

    if (m_hooks.showMessage)
        m_hooks.showMessage(LostMessage, QStringLiteral("Error"));
    if (m_hooks.enterReadOnly)
        m_hooks.enterReadOnly();
    const QString rememberedId = m_hooks.sensorId ? m_hooks.sensorId() : QString();
    m_link.disable(Receiver::DataPkt);
    if (m_hooks.interrogateSensor)
        m_hooks.interrogateSensor();
    const QString currentId = m_hooks.sensorId ? m_hooks.sensorId() : QString();
    if (currentId != rememberedId && m_hooks.onNewSensor)
        m_hooks.onNewSensor();
}
