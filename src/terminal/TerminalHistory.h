// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTime>

#include <deque>
#include <vector>

/// The command response history's lines as they came, each with the time it
/// came and, for a sensor's reply, the bytes it arrived as. What the page
/// shows is drawn from them, so the view options can change afterwards and
/// the export always gets the lines undecorated.
class TerminalHistory
{
public:
    /// How the lines are shown.
    struct View {
        /// The local time to the millisecond before each line.
        bool timestamps = false;
        /// A reply's bytes in hexadecimal on a line of their own beneath it.
        bool hexadecimal = false;
        bool operator==(const View &) const = default;
    };

    struct Line {
        QTime time;
        QString text;
        /// The reply as it arrived; empty for a line that is no reply.
        QByteArray reply;
    };

    explicit TerminalHistory(int limit);

    /// Lines kept from now on; the oldest go at the next trim().
    void setLimit(int lines);
    int limit() const { return m_limit; }

    /// Adds text, one line for each of its line breaks (as a text view splits
    /// it); the reply bytes go with its last line. How many lines it added.
    qsizetype append(const QString &text, const QByteArray &reply, const QTime &time);
    /// Drops the lines beyond the limit; those dropped, oldest first.
    std::vector<Line> trim();
    void clear();

    const std::deque<Line> &lines() const { return m_lines; }
    /// The lines' texts, undecorated.
    QStringList texts() const;

    /// The rows one line shows as: the line, then its bytes when asked.
    static QStringList render(const Line &line, View view);
    /// How many rows render() gives.
    static int rowCount(const Line &line, View view);
    /// "0A 31 32 0D  <LF>12<CR>": every byte in hexadecimal, then the reply
    /// with each control character named.
    static QString hexadecimal(const QByteArray &bytes);
    /// "14:03:07.250 ".
    static QString timestamp(const QTime &time);

private:
    std::deque<Line> m_lines;
    int m_limit;
};
