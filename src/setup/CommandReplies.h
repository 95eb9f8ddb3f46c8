// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Receiver.h"

#include <QObject>
#include <QString>

class ProductionPage;
class TerminalLog;
class TerminalPage;
struct Session;

/// The one place where every reply to a poll or a terminal command is
/// interpreted: echoed into the history, collected for a debug poll, read
/// as a live reading for the Auto Setup and Health Check pages, or read as a
/// switch reading for the switch polls and the graph.
class CommandReplies : public QObject
{
    Q_OBJECT

public:
    CommandReplies(Session &session, TerminalPage &terminal, ProductionPage &production, TerminalLog &log,
                   QObject *parent = nullptr);

    /// The handler of CmdResponsePkt, given the packet as delivered. The
    /// link marks the packet as arrived when it returns, on every path.
    void CmdResponsePktStringPacket(const QString &text);

    /// How many live readings have set Position so far: a poll that sees it
    /// grow knows its reply brought a new position.
    quint64 positionReadings() const { return m_positionReadings; }

private:
    void onPacket(Receiver receiver, const QByteArray &text);
    void appendHistory(const QString &line);
    bool debugPollRunning() const;
    void readLive(const QString &text);
    void readSwitch(const QString &reply);

    Session &m_session;
    TerminalPage &m_terminal;
    ProductionPage &m_production;
    TerminalLog &m_log;
    quint64 m_positionReadings = 0;
};
