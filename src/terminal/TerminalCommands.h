// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class ProductionPage;
class SensorReader;
class TerminalLog;
class TerminalPage;
struct Session;

/// The Terminal page's commands and polls: a command typed into EDCentry
/// and sent with Enter, the sensor poll (also the Production page's
/// "Test"), the switch poll, the debug poll and the clearing of the
/// history. The replies reach the history through the command-response
/// handler; these handlers add the time-out lines, the re-read
/// configuration and the debug line, and log what they add.
class TerminalCommands : public QObject
{
    Q_OBJECT

public:
    static inline const QString TimeoutMessage = QStringLiteral("Could not process command! (timeout)");
    static inline const QString InvalidFormatMessage = QStringLiteral("Invalid command format.");
    static inline const QString ConfirmClearMessage = QStringLiteral("Confirm clear");
    static constexpr int WriteSettleMs = 100;
    static constexpr int SwitchPollSettleMs = 100;

    TerminalCommands(Session &session, SensorReader &reader, TerminalPage &terminal, ProductionPage &production,
                     TerminalLog &log, QObject *parent = nullptr);

    /// EDCentry's key event, given a Qt key code: every key ends a running
    /// graph loop; Enter (either key) sends the entry's text.
    void EDCentryKeyDown(int key);
    void BtnPollSensorClick();
    void BtnSwitchDebugClick();
    void BtnPollDebugClick();
    void BtnClrHistClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sendTyped(const QString &text);
    /// An eight-character or "Piggy" command: sent without a reply, then the
    /// configuration is read again unless it named the sensor.
    void sendWrite(const QString &text);
    void appendHistory(const QString &line);
    void writeLog(const QString &text);
    /// The time-out line when receiver-less waits ended without a reply.
    void reportIfNoReply();

    Session &m_session;
    SensorReader &m_reader;
    TerminalPage &m_terminal;
    ProductionPage &m_production;
    TerminalLog &m_log;
};
