// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AutoSetupPoller.h"
#include "ConfigTransfer.h"
#include "ConfigWriter.h"
#include "ConnectionCheck.h"
#include "Detection.h"
#include "GraphRun.h"
#include "HealthPoller.h"
#include "LinkOwner.h"
#include "OffsetCalibrationRun.h"
#include "PageChange.h"
#include "Reconnector.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "TerminalCommands.h"
#include "Watchdog.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <memory>

class BusyIndicator;
class PromptService;
class SerialPort;

/// One sensor on one port: the link and its owner, the model, the
/// connection check and the watchdog, the watch for a port that goes away,
/// and every activity on the sensor (detection, the writes, the graph run,
/// the two live polls, the terminal's commands, the production
/// calibration). It knows no widget: a window, a station's tile or a
/// console command shows it through its model and asks it for activities.
/// Any number of sessions live in one process, each on its own port; they
/// share nothing but what their owner hands them (the prompts, the
/// hourglass, a records store listening to their models).
class SensorSession : public QObject
{
    Q_OBJECT

public:
    /// Closing waits at most this long for the activities to end.
    static constexpr std::chrono::milliseconds CloseGrace{2000};

    SensorSession(PromptService &prompts, BusyIndicator &busy, QObject *parent = nullptr);
    ~SensorSession() override;

    /// Takes ownership of the port backend; the previous one is deleted.
    void setPort(std::unique_ptr<SerialPort> port);

    SensorLink &link() { return m_link; }
    const SensorLink &link() const { return m_link; }
    SessionModel &model() { return m_model; }
    const SessionModel &model() const { return m_model; }
    LinkOwner &owner() { return m_owner; }
    ConnectionCheck &check() { return m_check; }
    PromptService &prompts() { return m_parts.prompts; }
    BusyIndicator &busy() { return m_parts.busy; }
    /// What the activities share, for one more activity of the caller's.
    Session &parts() { return m_parts; }

    Detection &detection() { return m_detection; }
    Watchdog &watchdog() { return m_watchdog; }
    Reconnector &reconnector() { return m_reconnector; }
    ConfigWriter &writer() { return m_writer; }
    ConfigTransfer &transfer() { return m_transfer; }
    PageChange &pageChange() { return m_pageChange; }
    GraphRun &graphRun() { return m_graphRun; }
    AutoSetupPoller &autoSetupPoll() { return m_autoSetupPoll; }
    HealthPoller &healthPoll() { return m_healthPoll; }
    TerminalCommands &terminal() { return m_terminal; }
    OffsetCalibrationRun &calibration() { return m_calibration; }

    /// Starts a graph run unless one runs.
    void startGraphRun();
    /// The active page's live poll, when it has one, identification made
    /// it available and it does not run yet.
    void startLivePoll();

    /// The session's end: the connection check stopped and every activity
    /// cancelled at its next step, so nothing more goes to the sensor; then
    /// at most grace for them to end. Every later request is refused.
    QCoro::Task<> close(std::chrono::milliseconds grace = CloseGrace);
    bool isClosed() const { return m_owner.isClosed(); }

private:
    void resume(const Reconnector::Interrupted &interrupted);
    QCoro::Task<> tellAnotherSensor();

    SensorLink m_link;
    SessionModel m_model;
    ConnectionCheck m_check;
    LinkOwner m_owner;
    Session m_parts;
    Detection m_detection{m_parts};
    Watchdog m_watchdog{m_parts, m_detection};
    Reconnector m_reconnector{m_parts, m_detection};
    ConfigWriter m_writer{m_parts, m_detection};
    ConfigTransfer m_transfer{m_parts, m_writer};
    PageChange m_pageChange{m_parts, m_detection};
    GraphRun m_graphRun{m_parts};
    AutoSetupPoller m_autoSetupPoll{m_parts};
    HealthPoller m_healthPoll{m_parts};
    TerminalCommands m_terminal{m_parts, m_detection};
    OffsetCalibrationRun m_calibration{m_parts};
};
