// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The commands typed, stepped through with Up and Down as in a shell: Up
/// goes to older ones, Down back towards the entry being typed, which is
/// kept while the user looks. The commands of an earlier run can be handed
/// in, so that they are there after a restart.
class CommandRecall
{
public:
    static constexpr int Capacity = 100;

    /// A command sent: kept unless empty or the same as the one before it;
    /// the oldest goes beyond Capacity. Stepping starts again from the entry.
    void add(const QString &command);
    /// The command before the one shown; nothing at the oldest or with none
    /// kept. typed is the entry's text, kept when stepping starts.
    std::optional<QString> up(const QString &typed);
    /// The command after the one shown, or the entry as it was typed once
    /// past the newest; nothing when not stepping.
    std::optional<QString> down();
    /// Stepping ends; the next Up starts from the newest command.
    void reset();
    /// Takes commands (oldest first) as the ones kept, as add() would have
    /// kept them: no empty one, none twice in a row, the newest Capacity.
    void setCommands(const QStringList &commands);

    const QStringList &commands() const { return m_commands; }

private:
    QStringList m_commands;
    /// The command shown; commands().size() while the entry is the user's own.
    qsizetype m_position = 0;
    QString m_typed;
};
