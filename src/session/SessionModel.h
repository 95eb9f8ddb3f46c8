// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "ConfigReadout.h"
#include "ControlEffects.h"
#include "LiveReading.h"
#include "Page.h"
#include "ReadingCsv.h"
#include "SensorState.h"

#include <QObject>
#include <QString>

/// What the application knows of the connected sensor and of the session,
/// in one place that says when it changed. Activities write it; the main
/// window and the pages subscribe and fill their own controls from it. It
/// knows no widget.
class SessionModel : public QObject
{
    Q_OBJECT

public:
    explicit SessionModel(QObject *parent = nullptr);

    /// The sensor's identity, type, configuration and readings. Activities
    /// change single fields directly where nobody watches them; the setters
    /// below are for what the windows show.
    SensorState &state() { return m_state; }
    const SensorState &state() const { return m_state; }
    const Sensor &sensor() const { return m_state.sensor(); }

    // --- Identity and configuration ------------------------------------------

    /// An identity reply was taken into the state: the type-dependent
    /// controls follow it.
    void identified(const ControlEffects &effects);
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
    void setDataValue(qint32 value);
    void setSwitchReading(qint32 reading, qint32 oriented);
    /// A graph run's pass took a reading.
    void takeGraphReading(const GraphReading &reading);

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

signals:
    void identityChanged(const ControlEffects &effects);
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
    void historyAppended(const QString &line, const QByteArray &reply);
    void historyCleared();
    void terminalReplyAppended(const QString &reply, const QByteArray &received);
    void productionReportCleared();
    void lineLogged(const QString &text);
    void actionReported(const ActionRecord &record);

private:
    SensorState m_state;
    bool m_sensorPagesEnabled = true;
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
