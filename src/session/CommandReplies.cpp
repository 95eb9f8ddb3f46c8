// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandReplies.h"

#include "CommandEcho.h"
#include "LineTrim.h"
#include "LiveReadingReply.h"
#include "SessionModel.h"

// Turns the raw text of a reply into history lines, log lines and readings in the model. Each
// public method first runs the echo, which depends on the model's command text, so that text must
// still be the one that belongs to the reply. The command therefore comes before its answer in the
// history, even when the answer cannot be parsed.
CommandReplies::CommandReplies(SessionModel &model)
    : m_model(model)
{
}

void CommandReplies::echoCommand()
{
    if (CommandEcho::isEchoed(m_model.commandText()))
        m_model.appendHistory(m_model.commandText());
}

QString CommandReplies::echo(const QString &packet)
{
    echoCommand();
    return LineTrim::trimmed(packet);
}

bool CommandReplies::liveReading(const QString &packet, Orientation orientation)
{
    echoCommand();
    const SensorState &state = m_model.state();
    const LiveReadingReply::SensorFacts facts{state.sensor().IsTwoCoil(), state.Type.IsProximity,
                                              state.Config.SystemOffset, state.Type.NominalSystemOffset};
    bool positionSet = false;
    LiveReading reading = LiveReadingReply::parse(packet, state.Live, facts, &positionSet);
    // Only a new position is mirrored. The previous reading in state.Live was already mirrored
    // when it was stored, so doing it again would turn it back.
    if (positionSet && orientation == Orientation::AutoSetup)
        reading.Position = LiveReadingReply::orientedPosition(reading.Position, state.Type.RotaryReversed);
    m_model.setLiveReading(reading);
    return positionSet;
}

std::optional<SwitchReadingReply::Reading> CommandReplies::switchReading(const QString &packet)
{
    const QString reply = echo(packet);
    const SensorTypeFlags &type = m_model.state().Type;
    // On a reversed rotary sensor "FFFF" gives -1, the history line "-1" and an oriented value of
    // 16384 + 1 = 16385.
    const auto reading = SwitchReadingReply::parse(reply, type.IsRotary, type.RotaryReversed);
    if (!reading)
        return std::nullopt;
    m_model.appendHistory(reading->historyLine, packet.toLatin1());
    m_model.setSwitchReading(reading->SwitchReading, reading->OrientedSwitchReading);
    return reading;
}

QString CommandReplies::debugReply(const QString &packet)
{
    return echo(packet);
}

void CommandReplies::terminalReply(const QString &packet)
{
    const QString reply = echo(packet);
    m_model.appendTerminalReply(reply, packet.toLatin1());
    m_model.logLine(reply);
}
