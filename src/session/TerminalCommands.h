// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StopToken.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>

class Detection;
struct Session;

/// What the Terminal page asks of the sensor: a typed command, the switch
/// poll and the debug poll (the sensor poll is SensorPoll). Each is a user
/// action on the link: one at a time, in the order asked. The replies reach
/// the history through the session's reply reading; these add the time-out
/// lines, the re-read configuration and the debug line, and log what they
/// add. They know no widget: the page follows them through the model.
class TerminalCommands : public QObject
{
    Q_OBJECT

public:
    static inline const QString TimeoutMessage = QStringLiteral("Could not process command! (timeout)");
    static inline const QString InvalidFormatMessage = QStringLiteral("Invalid command format.");
    static constexpr std::chrono::milliseconds WriteSettle{100};
    static constexpr std::chrono::milliseconds SwitchPollSettle{100};

    TerminalCommands(Session &session, Detection &detection, QObject *parent = nullptr);

    /// A command as typed into the entry and sent with Enter. The model
    /// says it runs from now until it has ended, however it ends.
    QCoro::Task<> sendEntry(QString text);
    /// "Poll S&witch".
    QCoro::Task<> pollSwitch();
    /// "&Debug": three polls collected into one history line.
    QCoro::Task<> pollDebug();

private:
    QCoro::Task<> sendTyped(QString text, StopToken stop);
    /// An eight-character or "Piggy" command: sent without a reply, then the
    /// configuration is read again unless it named the sensor.
    QCoro::Task<> sendWrite(QString text, StopToken stop);
    /// One exchange of a debug poll; its reply collected, or the time-out line.
    QCoro::Task<bool> debugExchange(QByteArray command, QString &collected, QByteArray &received, StopToken stop);
    void appendHistory(const QString &line, const QByteArray &reply = {});
    void writeLog(const QString &text);
    void reportNoReply();

    Session &m_session;
    Detection &m_detection;
};
