// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusyIndicator.h"
#include "PromptService.h"
#include "SensorSession.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class SerialPort;

/// One sensor on one port for a console command: the application's sensor
/// session, with prompts that nobody sees and no hourglass, and the
/// console's own way of detecting (one unanswered query is enough).
class CliSession
{
public:
    /// portLabel names the port in messages ("port 1 (/dev/pts/3)").
    CliSession(std::unique_ptr<SerialPort> port, QString portLabel, qint32 configOffset);
    ~CliSession();

    /// Opens the port; CliError when it cannot be opened.
    void open();
    /// Asks who the sensor is and reads its configuration, as detection
    /// does, and reports the identification's record. A sensor that does not
    /// answer the identity query is given up after the one time-out, without
    /// the configuration query; CliError on every failure, and nothing has
    /// been written.
    QCoro::Task<> detect(StopToken stop);
    /// Reads the configuration again (no identity query); CliError when it
    /// does not arrive.
    QCoro::Task<> rereadConfiguration(StopToken stop);
    /// Waits until what was sent has left the output buffer (at most a
    /// second), so that the last write is not lost when the program ends.
    QCoro::Task<> drain();

    const QString &portLabel() const { return m_portLabel; }
    SensorLink &link() { return m_session.link(); }
    SessionModel &model() { return m_session.model(); }
    const SensorState &state() const { return m_session.model().state(); }
    SensorSession &session() { return m_session; }
    Detection &detection() { return m_session.detection(); }
    ConfigWriter &writer() { return m_session.writer(); }

private:
    [[noreturn]] void noAnswer(const QString &what) const;
    static QString withoutPortName(const QString &message);

    QString m_portLabel;
    SilentPrompts m_prompts;
    NoBusyIndicator m_busy;
    SensorSession m_session{m_prompts, m_busy};
};
