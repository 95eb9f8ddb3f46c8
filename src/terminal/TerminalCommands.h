// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandRecall.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class Detection;
class TerminalPage;
struct Session;

/// The Terminal page's commands and polls: a command typed into EDCentry
/// and sent with Enter, the sensor poll, the switch poll, the debug poll and
/// the clearing of the history. Each that talks to the sensor is a user
/// action on the link: one at a time, in the order asked. The replies reach
/// the history through the session's reply reading; these handlers add the
/// time-out lines, the re-read configuration and the debug line, and log
/// what they add.
class TerminalCommands : public QObject
{
    Q_OBJECT

public:
    static inline const QString TimeoutMessage = QStringLiteral("Could not process command! (timeout)");
    static inline const QString InvalidFormatMessage = QStringLiteral("Invalid command format.");
    static inline const QString ConfirmClearMessage = QStringLiteral("Confirm clear");
    static constexpr std::chrono::milliseconds WriteSettle{100};
    static constexpr std::chrono::milliseconds SwitchPollSettle{100};

    TerminalCommands(Session &session, Detection &detection, TerminalPage &terminal, QObject *parent = nullptr);

    /// EDCentry's key event, given a Qt key code: every key ends a running
    /// graph run; Enter (either key) sends the entry's text; Up and Down
    /// step through the commands sent, Escape empties the entry.
    void EDCentryKeyDown(int key);
    const CommandRecall &recall() const { return m_recall; }
    /// The commands of an earlier run, oldest first, to step back through.
    void setRecalledCommands(const QStringList &commands) { m_recall.setCommands(commands); }

    /// The entry's text sent, the entry ready for the next one afterwards.
    QCoro::Task<> sendEntry();
    QCoro::Task<> BtnPollSensorClick();
    QCoro::Task<> BtnSwitchDebugClick();
    QCoro::Task<> BtnPollDebugClick();
    QCoro::Task<> BtnClrHistClick();

signals:
    /// A command was sent: the commands kept now, oldest first.
    void recallChanged(const QStringList &commands);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    TerminalPage &m_terminal;
    CommandRecall m_recall;
};
