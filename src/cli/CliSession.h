// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusyIndicator.h"
#include "ConfigWriter.h"
#include "ConnectionCheck.h"
#include "Detection.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionModel.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class SerialPort;

/// One sensor on one port, as the application holds it, without windows:
/// the link, the model, detection and the write primitives. A console
/// command is the only user of the link, so it never asks an owner for it.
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
    QCoro::Task<> detect(StopToken stop);
    /// Reads the configuration again (no identity query); CliError when it
    /// does not arrive.
    QCoro::Task<> rereadConfiguration(StopToken stop);
    /// Waits until what was sent has left the output buffer (at most a
    /// second), so that the last write is not lost when the program ends.
    QCoro::Task<> drain();

    const QString &portLabel() const { return m_portLabel; }
    SensorLink &link() { return m_link; }
    SensorState &state() { return m_model.state(); }
    const SensorState &state() const { return m_model.state(); }
    Session &session() { return m_session; }
    Detection &detection() { return m_detection; }
    ConfigWriter &writer() { return m_writer; }

private:
    [[noreturn]] void noAnswer(const QString &what) const;
    static QString withoutPortName(const QString &message);

    QString m_portLabel;
    SensorLink m_link;
    SessionModel m_model;
    SilentPrompts m_prompts;
    NoBusyIndicator m_busy;
    ConnectionCheck m_check;
    LinkOwner m_owner;
    Session m_session{m_link, m_model.state(), m_prompts, m_busy, m_owner, m_model, m_check};
    Detection m_detection{m_session};
    ConfigWriter m_writer{m_session, m_detection};
};
