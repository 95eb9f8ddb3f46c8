// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyPlugger.h"

#include "PtyServer.h"
#include "SimOptions.h"
#include "SimSensor.h"

#include <cstdio>

// Alternates between plugged in and unplugged with two single-shot timers, each transition
// starting the timer for the opposite one if its interval is set. Intervals therefore count from
// the last transition: 5000 ms plugged in and 1000 ms out make a cycle of about 6000 ms. start()
// makes the first connection and leaves the sensor's identity alone, while plugIn() applies the
// re-plug identity first.
PtyPlugger::PtyPlugger(PtyServer &server, SimSensor &sensor, const SimOptions &options, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_sensor(sensor)
    , m_unplugEveryMs(options.unplugEveryMs)
    , m_replugAfterMs(options.replugAfterMs())
    , m_replugType(options.replugType)
    , m_replugId(options.replugId)
    , m_log(options.log)
{
    if (!options.linkPath.isEmpty())
        m_link = std::make_unique<DeviceLink>(options.linkPath);
    for (QTimer *t : {&m_unplugTimer, &m_plugInTimer}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_unplugTimer, &QTimer::timeout, this, &PtyPlugger::unplug);
    connect(&m_plugInTimer, &QTimer::timeout, this, &PtyPlugger::plugIn);
}

PtyPlugger::~PtyPlugger() = default;

bool PtyPlugger::start()
{
    if (!m_server.start()) {
        m_error = m_server.errorString();
        return false;
    }
    if (m_link && !m_link->pointAt(m_server.slavePath())) {
        m_error = m_link->errorString();
        // A missing link fails the first start as a whole, so the server is taken down again; on a
        // later plug-in plugInDevice() only warns about it.
        m_server.unplug();
        return false;
    }
    note(QStringLiteral("plugged in %1").arg(m_server.slavePath()));
    if (m_unplugEveryMs)
        m_unplugTimer.start(*m_unplugEveryMs);
    return true;
}

void PtyPlugger::unplug()
{
    if (!m_server.isPluggedIn())
        return;
    m_unplugTimer.stop();
    // The stable name goes first, so that it never names a vanished device.
    if (m_link)
        m_link->remove();
    m_server.unplug();
    note(QStringLiteral("unplugged"));
    if (m_replugAfterMs)
        m_plugInTimer.start(*m_replugAfterMs);
}

void PtyPlugger::plugIn()
{
    if (m_server.isPluggedIn())
        return;
    m_plugInTimer.stop();
    // Checked when the options were read, so the sensor takes them.
    m_sensor.plugInAs(m_replugType, m_replugId);
    // The sensor has its new identity before the terminal exists, so a client cannot open the
    // device and meet the old one.
    if (!plugInDevice()) {
        // Out of pseudo-terminals, perhaps: the next spell may find one.
        if (m_replugAfterMs)
            m_plugInTimer.start(*m_replugAfterMs);
        // Without a re-plug interval nothing tries again, and the device stays out until plugIn()
        // is called.
        return;
    }
    note(QStringLiteral("plugged in %1").arg(m_server.slavePath()));
    if (m_unplugEveryMs)
        m_unplugTimer.start(*m_unplugEveryMs);
}

bool PtyPlugger::plugInDevice()
{
    if (!m_server.start()) {
        warn(m_server.errorString());
        return false;
    }
    // The device stays plugged in without its link; the path alone still serves.
    if (m_link && !m_link->pointAt(m_server.slavePath()))
        warn(m_link->errorString());
    return true;
}

void PtyPlugger::note(const QString &text) const
{
    // Only routine messages depend on the logging option; failures go straight to warn() and are
    // printed regardless.
    if (m_log)
        warn(text);
}

void PtyPlugger::warn(const QString &text) const
{
    std::fprintf(stderr, "verrolink-sim: %s\n", qPrintable(text));
    std::fflush(stderr);
}
