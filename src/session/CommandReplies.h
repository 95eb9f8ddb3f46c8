// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SwitchReadingReply.h"

#include <QString>

#include <optional>

class SessionModel;

/// How every reply to a poll or a terminal command is read. The exchange
/// that asked chooses the reading; every one first echoes the command text
/// into the terminal's history when it compares greater than "0".
class CommandReplies
{
public:
    explicit CommandReplies(SessionModel &model);

    /// How a live reading's position is taken.
    enum class Orientation {
        /// As the sensor counts (Health Check, the console's stream).
        AsRead,
        /// As the Auto Setup page draws it: a reversed rotary sensor's new
        /// position mirrored once.
        AutoSetup,
    };

    /// A live reading, parsed once and published through the model. True
    /// when it brought a new Position.
    bool liveReading(const QString &packet, Orientation orientation = Orientation::AsRead);
    /// A switch reading: its value in the history and the model; nothing
    /// when the reply is not a hexadecimal number.
    std::optional<SwitchReadingReply::Reading> switchReading(const QString &packet);
    /// A reply collected by a debug poll: the trimmed text, shown nowhere yet.
    QString debugReply(const QString &packet);
    /// A terminal reply: shown in the history and the production report,
    /// and logged by whoever logs the terminal.
    void terminalReply(const QString &packet);

private:
    /// The echo, and the reply trimmed.
    QString echo(const QString &packet);
    /// The echo alone.
    void echoCommand();

    SessionModel &m_model;
};
