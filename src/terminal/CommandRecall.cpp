// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandRecall.h"

// Keeps sent commands oldest first with a cursor over them; resetting after each add puts the
// cursor past the newest again, even when trimming shifted the indexes.
void CommandRecall::add(const QString &command)
{
    if (!command.isEmpty() && (m_commands.isEmpty() || m_commands.constLast() != command)) {
        m_commands.append(command);
        if (m_commands.size() > Capacity)
            m_commands.removeFirst();
    }
    reset();
}

std::optional<QString> CommandRecall::up(const QString &typed)
{
    if (m_position == 0)
        return std::nullopt;
    // Saved on leaving the entry: with two commands kept, position 2 is the entry, 1 the newest, 0
    // the oldest.
    if (m_position == m_commands.size())
        m_typed = typed;
    --m_position;
    return m_commands.at(m_position);
}

std::optional<QString> CommandRecall::down()
{
    if (m_position >= m_commands.size())
        return std::nullopt;
    ++m_position;
    return m_position == m_commands.size() ? m_typed : m_commands.at(m_position);
}

void CommandRecall::setCommands(const QStringList &commands)
{
    m_commands.clear();
    for (const QString &command : commands)
        add(command);
}

void CommandRecall::reset()
{
    m_position = m_commands.size();
    m_typed.clear();
}
