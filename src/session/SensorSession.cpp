// SPDX-License-Identifier: GPL-3.0-or-later
#include "SensorSession.h"

#include "HandlerGuard.h"
#include "PromptService.h"
#include "SerialPort.h"
#include "Wakeup.h"

#include <QTimer>

// Ties one sensor's link, model and activities into a session, and starts, resumes and ends that
// work. The activities share the references in m_parts, which is filled from members declared
// before them. A page change or a returning port leads to the start methods here, which leave a
// run already in progress alone. Ending goes through the link owner, which is closed before any
// member is destroyed.
SensorSession::SensorSession(PromptService &prompts, BusyIndicator &busy, QObject *parent)
    : QObject(parent)
    , m_parts{m_link, prompts, busy, m_owner, m_model, m_check}
{
    connect(&m_pageChange, &PageChange::livePollDue, this, &SensorSession::startLivePoll);
    // The page stays; what ran on it runs again.
    connect(&m_reconnector, &Reconnector::resumed, this,
            [this](const Reconnector::Interrupted &interrupted) { resume(interrupted); });
    connect(&m_reconnector, &Reconnector::replaced, this,
            [this] { runGuarded(m_parts.prompts, tellAnotherSensor()); });
}

SensorSession::~SensorSession()
{
    // Every activity still running ends first, while everything it refers
    // to is still there.
    m_owner.close();
}

void SensorSession::setPort(std::unique_ptr<SerialPort> port)
{
    m_link.setPort(std::move(port));
}

void SensorSession::startGraphRun()
{
    if (!m_graphRun.isRunning())
        runGuarded(m_parts.prompts, m_graphRun.BtnStartGraphClick());
}

void SensorSession::startLivePoll()
{
    // The active page decides which of the two polls may start; on any other page the call does
    // nothing.
    if (m_model.isActive(Page::AutoSetup) && m_model.autoSetupAvailable() && !m_autoSetupPoll.isRunning())
        runGuarded(m_parts.prompts, m_autoSetupPoll.AutoSetupPoll());
    if (m_model.isActive(Page::HealthCheck) && m_model.healthCheckAvailable() && !m_healthPoll.isRunning())
        runGuarded(m_parts.prompts, m_healthPoll.HealthPoll());
}

void SensorSession::resume(const Reconnector::Interrupted &interrupted)
{
    // The page may have changed while the port was gone: a graph run comes back only on the graph
    // page, a live poll only on the page it was interrupted on.
    if (interrupted.graphRun && m_model.isActive(Page::GraphDisplay))
        startGraphRun();
    if (interrupted.livePoll && m_model.activePage() == interrupted.page)
        startLivePoll();
}

QCoro::Task<> SensorSession::tellAnotherSensor()
{
    co_await m_parts.prompts.message(Reconnector::anotherSensorText(m_model.state().Identity),
                                     QStringLiteral("Information"));
}

QCoro::Task<> SensorSession::close(std::chrono::milliseconds grace)
{
    m_check.stop();
    // Every activity ends at its next step: nothing more goes to the sensor.
    m_owner.close();
    if (m_owner.isIdle())
        co_return;
    Wakeup idle;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &timer, [&idle] { idle.wakeLater(0); });
    const QMetaObject::Connection ended =
        connect(&m_owner, &LinkOwner::becameIdle, this, [&idle] { idle.wakeLater(0); });
    timer.start(grace);
    co_await idle;
    // The lambda refers to idle, which dies with this coroutine while m_owner lives on, so the
    // connection must go first. The timer's connection ends with the timer, which is destroyed
    // before idle.
    disconnect(ended);
}
