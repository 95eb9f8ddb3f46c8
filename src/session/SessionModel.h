// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "ConfigReadout.h"
#include "ControlEffects.h"
#include "LivePass.h"
#include "LiveReading.h"
#include "Page.h"
#include "ReadingCsv.h"
#include "SensorState.h"
#include "SwitchState.h"

#include <QObject>
#include <QString>

struct IdentityReply;

/// What the application knows of the connected sensor and of the session,
/// in one place that says when it changed. It is the only writer of the
/// sensor's state: activities change it through the setters, everyone else
/// reads it through const access, and the windows subscribe to its signals
/// and fill their own controls from them. It knows no widget.
class SessionModel : public QObject
{
    Q_OBJECT

public:
    explicit SessionModel(QObject *parent = nullptr);

    /// The sensor's identity, type, configuration and readings.
    const SensorState &state() const { return m_state; }
    const Sensor &sensor() const { return m_state.sensor(); }

    // --- The sensor's state ----------------------------------------------------

    /// An identity reply other than the error reply: identity, type flags
    /// and model taken in, the type-dependent controls told.
    void applyIdentity(const IdentityReply &reply);
    /// What identifications have done to the type-dependent controls so far.
    const ControlEffects &controlEffects() const { return m_effects; }
    /// The Auto Setup and Health Check panels (Panel20, Panel19): their live
    /// polls run only while identification has enabled them.
    bool autoSetupAvailable() const { return m_effects.Panel20Enabled.value_or(false); }
    bool healthCheckAvailable() const { return m_effects.Panel19Enabled.value_or(false); }
    /// The last accepted configuration reply.
    void setConfigText(const QString &text);
    /// The configuration as the pages show it.
    void setConfig(const SensorConfig &config);
    /// The configuration text decoded into the configuration, and a model
    /// made sure of: a configuration-only read on a fresh start has none.
    void readConfigText();
    /// The fallback model, after a silent failure.
    void installFallbackModel() { installModel(SensorModel::Verro2Coil); }
    /// A new object of that model becomes the current sensor.
    void installModel(SensorModel model);
    /// The restore point that Restore sends back: the configuration now.
    void takeRestorePoint();
    /// The name a "Piggy/" command gave the sensor.
    void setSensorId(const QString &id);
    /// The first five characters of the last calibration data packet.
    void setCalText(const QString &text);
    /// The installation's settings read at start-up.
    void setInstallation(qint32 configOffset, double calFac);
    /// The sensor's kind, where it is told apart from an identification
    /// (a configuration loaded for another kind of sensor).
    void setType(const SensorTypeFlags &type);

    // --- Identity and configuration, as the windows show them -------------------

    /// The configuration was read: every configuration control, tick and
    /// marker shows it.
    void showReadout(const ConfigReadout &readout);
    /// The readout of the stored configuration as the controls show it now.
    ConfigReadout readout() const;
    /// The pages that need a sensor, and Allow changes, after a readout.
    void setSensorPagesEnabled(bool enabled);
    bool sensorPagesEnabled() const { return m_sensorPagesEnabled; }
    void setRestoreEnabled(bool enabled);
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    /// The second status-bar panel.
    void setStatusMessage(const QString &text);
    QString statusMessage() const { return m_statusMessage; }

    // --- Modes and pages --------------------------------------------------------

    /// Write mode as ticked under Sensor Options.
    bool writeMode() const { return m_writeMode; }
    void setWriteMode(bool write);
    /// Detection, a lost sensor and a port change leave write mode: the tick
    /// goes and read-only mode applies.
    void leaveWriteMode() { setWriteMode(false); }
    bool advancedMode() const { return m_advancedMode; }
    void setAdvancedMode(bool advanced) { m_advancedMode = advanced; }
    Page activePage() const { return m_activePage; }
    void setActivePage(Page page);
    bool isActive(Page page) const { return m_activePage == page; }
    /// The tick of "&Output as count".
    bool outputAsCount() const { return m_outputAsCount; }
    void setOutputAsCount(bool counts) { m_outputAsCount = counts; }
    /// Until the first detection has run.
    bool startingUp() const { return m_startingUp; }
    void setStartingUp(bool startingUp) { m_startingUp = startingUp; }

    /// The positions of the range and shift up-downs of the Manual Setup
    /// page, as 16-bit signed values: the graph's scale and the dial's
    /// setup read them.
    qint16 rangePosition() const { return m_rangePosition; }
    qint16 shiftPosition() const { return m_shiftPosition; }
    void setRangePosition(qint16 position) { m_rangePosition = position; }
    void setShiftPosition(qint16 position) { m_shiftPosition = position; }

    // --- Live values ---------------------------------------------------------------

    void setLiveReading(const LiveReading &reading);
    /// The value of a graph run's data line, as the run reads it.
    void setDataValue(qint32 value);
    void setSwitchReading(qint32 reading, qint32 oriented);
    /// A graph run's pass took a reading.
    void takeGraphReading(const GraphReading &reading);

    // --- The activities, as the windows follow them ------------------------------

    /// A graph run begins: its controls are made ready for the sensor now.
    void beginGraphRun() { emit graphRunBegan(); }
    /// A graph run is over; closing: the window is going with it.
    void endGraphRun(bool closing) { emit graphRunEnded(closing); }
    /// The switch output a graph run's switch reading selects.
    void showSwitchState(SwitchState::Shown shown) { emit switchStateShown(shown); }
    /// A live poll begins on its page; a pass begins; a pass is over.
    void beginLivePoll(Page page) { emit livePollBegan(page); }
    void beginLivePass(Page page) { emit livePassBegan(page); }
    void endLivePass(const LivePass &pass) { emit livePassEnded(pass); }
    /// The environmental test: it begins, samples (the window takes no
    /// input meanwhile), counts a reading and gives its result line.
    void beginEnvironmentalTest(int samples) { emit environmentalTestBegan(samples); }
    void setEnvironmentalTestSampling(bool sampling) { emit environmentalTestSampling(sampling); }
    void countEnvironmentalSample() { emit environmentalSampleCounted(); }
    void showEnvironmentalResult(const QString &line) { emit environmentalResultShown(line); }
    /// A typed command is on its way, or done.
    void setTerminalCommandRunning(bool running) { emit terminalCommandRunningChanged(running); }
    /// A line of the production calibration's report.
    void appendProductionReport(const QString &line) { emit productionReportAppended(line); }
    /// The page change's steps that concern the pages: the entries show the
    /// stored values again, the switch state is cleared, the output limits
    /// are laid out for the output kind.
    void showEntriesAsStored() { emit entriesShownAsStored(); }
    void clearSwitchState() { emit switchStateCleared(); }
    void layOutOutputLimits() { emit outputLimitsLaidOut(); }

    // --- The terminal's history -------------------------------------------------

    /// The text of the command composed or typed last; replies to polls
    /// echo it into the history when it compares greater than "0".
    const QString &commandText() const { return m_commandText; }
    void setCommandText(const QString &text) { m_commandText = text; }
    /// A line for the history; reply holds the bytes it came as when it
    /// shows a sensor's reply.
    void appendHistory(const QString &line, const QByteArray &reply = {});
    void clearHistory();
    /// A reply shown in the terminal's history also goes to the production
    /// report box.
    void appendTerminalReply(const QString &reply, const QByteArray &received);
    void clearProductionReport();
    /// A text for the terminal's log: whoever keeps the log writes it while
    /// logging is on.
    void logLine(const QString &text);

    // --- Records of what was done to the sensor ----------------------------------

    /// The connected sensor as a record names it.
    RecordedSensor recordedSensor() const;
    /// An activity has finished: its one record, for whoever keeps records.
    void reportAction(const ActionRecord &record);
    /// The port every record names (ActionRecord::PortKey): a station's
    /// socket, a port of the companion's; empty names none.
    void setRecordedPort(const QString &port) { m_recordedPort = port; }

signals:
    void identityChanged(const ControlEffects &effects);
    void configurationChanged();
    void sensorIdChanged(const QString &id);
    void typeChanged(const SensorTypeFlags &type);
    void readoutChanged(const ConfigReadout &readout);
    void sensorPagesEnabledChanged(bool enabled);
    void restoreEnabledChanged(bool enabled);
    void captionChanged(const QString &caption);
    void statusMessageChanged(const QString &text);
    void writeModeChanged(bool write);
    void activePageChanged(Page page);
    void liveReadingChanged(const LiveReading &reading);
    void dataValueChanged(qint32 value);
    void switchReadingChanged(qint32 reading, qint32 oriented);
    void graphReadingTaken(const GraphReading &reading);
    void graphRunBegan();
    void graphRunEnded(bool closing);
    void switchStateShown(SwitchState::Shown shown);
    void livePollBegan(Page page);
    void livePassBegan(Page page);
    void livePassEnded(const LivePass &pass);
    void environmentalTestBegan(int samples);
    void environmentalTestSampling(bool sampling);
    void environmentalSampleCounted();
    void environmentalResultShown(const QString &line);
    void terminalCommandRunningChanged(bool running);
    void productionReportAppended(const QString &line);
    void entriesShownAsStored();
    void switchStateCleared();
    void outputLimitsLaidOut();
    void historyAppended(const QString &line, const QByteArray &reply);
    void historyCleared();
    void terminalReplyAppended(const QString &reply, const QByteArray &received);
    void productionReportCleared();
    void lineLogged(const QString &text);
    void actionReported(const ActionRecord &record);

private:
    SensorState m_state;
    ControlEffects m_effects;
    bool m_sensorPagesEnabled = true;
    QString m_recordedPort;
    QString m_caption;
    QString m_statusMessage;
    bool m_writeMode = false;
    bool m_advancedMode = false;
    Page m_activePage = Page::GraphDisplay;
    bool m_outputAsCount = false;
    bool m_startingUp = true;
    qint16 m_rangePosition = 0;
    qint16 m_shiftPosition = 0;
    QString m_commandText;
};
