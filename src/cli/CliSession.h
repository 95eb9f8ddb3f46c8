// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConfigWriter.h"
#include "PromptService.h"
#include "BusyIndicator.h"
#include "QuietDetectionView.h"
#include "SensorDetector.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionFlags.h"

#include <QString>

#include <memory>

class SerialPort;

/// One sensor on one port, as the application holds it, without windows:
/// the link, the sensor state, the detector and the write primitives.
class CliSession
{
public:
    /// portLabel names the port in messages ("port 1 (/dev/pts/3)").
    CliSession(std::unique_ptr<SerialPort> port, QString portLabel, qint32 configOffset);
    ~CliSession();

    /// Opens the port; CliError when it cannot be opened.
    void open();
    /// Asks who the sensor is and reads its configuration, as detection
    /// does. A sensor that does not answer the identity query is given up
    /// after the one time-out, without the configuration query; CliError on
    /// every failure, and nothing has been written.
    void detect();
    /// Reads the configuration again (no identity query); CliError when it
    /// does not arrive.
    void rereadConfiguration();
    /// Waits until what was sent has left the output buffer (at most a
    /// second), so that the last write is not lost when the program ends.
    void drain();

    const QString &portLabel() const { return m_portLabel; }
    SensorLink &link() { return m_link; }
    SensorState &state() { return m_state; }
    const SensorState &state() const { return m_state; }
    Session &session() { return m_session; }
    SensorDetector &detector() { return m_detector; }
    ConfigWriter &writer() { return m_writer; }

private:
    [[noreturn]] void noAnswer(const QString &what) const;

    QString m_portLabel;
    SensorLink m_link;
    SensorState m_state;
    SessionFlags m_flags;
    SilentPrompts m_prompts;
    NoBusyIndicator m_busy;
    Session m_session{m_link, m_state, m_flags, m_prompts, m_busy};
    QuietDetectionView m_view;
    SensorDetector m_detector{m_session, m_view};
    ConfigWriter m_writer{m_session, m_detector};
};
