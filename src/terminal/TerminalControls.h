// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandRecall.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

class SensorSession;
class TerminalPage;

/// The Terminal page's controls at work: the command entry with its keys
/// and recall, the poll buttons and the clearing of the history. What goes
/// to the sensor is the session's (TerminalCommands, SensorPoll); the entry
/// follows a command in flight through the model.
class TerminalControls : public QObject
{
    Q_OBJECT

public:
    static inline const QString ConfirmClearMessage = QStringLiteral("Confirm clear");

    TerminalControls(SensorSession &session, TerminalPage &terminal, QObject *parent = nullptr);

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
    /// A typed command is on its way, or has ended: the entry follows.
    void commandRunning(bool running);

    SensorSession &m_session;
    TerminalPage &m_terminal;
    CommandRecall m_recall;
};
