// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandReplies.h"

#include "CommandEcho.h"
#include "LineTrim.h"
#include "LiveReadingReply.h"
#include "ProductionPage.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionFlags.h"
#include "SwitchReadingReply.h"
#include "TerminalLog.h"
#include "TerminalPage.h"

#include <QPlainTextEdit>
#include <QPushButton>

// Takes the replies delivered to CmdResponsePkt and sends each one down a single route, chosen
// from the debug button's state and the session flags. The constructor subscribes to the link,
// onPacket filters by receiver and decodes the bytes, and CmdResponsePktStringPacket picks the
// route. Live and switch readings end up in the shared session state, while other replies become
// text in the history, the production page and, if logging is on, the log.
CommandReplies::CommandReplies(Session &session, TerminalPage &terminal, ProductionPage &production,
                               TerminalLog &log, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_terminal(terminal)
    , m_production(production)
    , m_log(log)
{
    connect(&m_session.link, &SensorLink::packetReceived, this, &CommandReplies::onPacket);
}

void CommandReplies::onPacket(Receiver receiver, const QByteArray &text)
{
    // Latin-1 keeps every byte one character, so fixed positions stay put.
    if (receiver == Receiver::CmdResponsePkt)
        CmdResponsePktStringPacket(QString::fromLatin1(text));
}

void CommandReplies::appendHistory(const QString &line)
{
    m_terminal.MMresponse()->appendPlainText(line);
}

bool CommandReplies::debugPollRunning() const
{
    // The button's own state: a window disabled around it (programming,
    // the environmental test) does not make a reply a debug reply.
    return !m_terminal.BtnPollDebug()->isEnabledTo(&m_terminal);
}

void CommandReplies::CmdResponsePktStringPacket(const QString &text)
{
    const QString reply = LineTrim::trimmed(text);
    SessionFlags &flags = m_session.flags;
    if (CommandEcho::isEchoed(flags.CommandText))
        appendHistory(flags.CommandText);

    // The order of the tests is the priority: a running debug poll collects the reply even while a
    // live page is active, and a live page wins over SwitchPollMode.
    if (debugPollRunning()) {
        flags.DebugText += reply + QLatin1Char(',');
    } else if (flags.ActivePage == Page::AutoSetup || flags.ActivePage == Page::HealthCheck) {
        // The live parser gets the packet as delivered, not the trimmed reply, because trimming
        // could shift its fixed positions.
        readLive(text);
    } else if (flags.SwitchPollMode) {
        readSwitch(reply);
    } else {
        appendHistory(reply);
        m_production.REcalData()->appendPlainText(reply);
        if (flags.Logging)
            m_log.write(reply);
    }
}

void CommandReplies::readLive(const QString &text)
{
    SensorState &state = m_session.state;
    const LiveReadingReply::SensorFacts facts{state.sensor().IsTwoCoil(), state.Type.IsProximity,
                                              state.Config.SystemOffset, state.Type.NominalSystemOffset};
    // Stays false unless the parser reports a position, so a reply without one does not advance
    // the counter that polls compare.
    bool positionSet = false;
    state.Live = LiveReadingReply::parse(text, state.Live, facts, &positionSet);
    if (positionSet)
        ++m_positionReadings;
}

void CommandReplies::readSwitch(const QString &reply)
{
    SensorState &state = m_session.state;
    const auto reading = SwitchReadingReply::parse(reply, state.Type.IsRotary, state.Type.RotaryReversed);
    // An unreadable reply leaves the previous switch readings in place and adds no history line.
    if (!reading)
        return;
    appendHistory(reading->historyLine);
    state.SwitchReading = reading->SwitchReading;
    state.OrientedSwitchReading = reading->OrientedSwitchReading;
}
