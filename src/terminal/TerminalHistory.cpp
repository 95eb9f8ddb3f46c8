// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalHistory.h"

#include <QRegularExpression>

#include <array>

namespace {

// The names of the ASCII control characters, code 0 to 31.
constexpr std::array<const char *, 32> ControlNames{
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Gives one byte as readable text: 0x0D becomes "<CR>", 0x9B becomes "<9B>", and 0xE9 becomes the
// Latin-1 character with that code.
QString visible(unsigned char byte)
{
    if (byte < ControlNames.size())
        return QLatin1Char('<') + QLatin1String(ControlNames[byte]) + QLatin1Char('>');
    if (byte == 0x7F)
        return QStringLiteral("<DEL>");
    // The C1 controls have no glyph either.
    if (byte >= 0x80 && byte < 0xA0)
        return QStringLiteral("<%1>").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return QString(QChar(byte));
}

} // namespace

// A negative limit becomes 0. Left negative, it would turn into a huge number in trim()'s size_t
// cast and nothing would ever be dropped.
TerminalHistory::TerminalHistory(int limit)
    : m_limit(std::max(limit, 0))
{
}

void TerminalHistory::setLimit(int lines)
{
    m_limit = std::max(lines, 0);
}

qsizetype TerminalHistory::append(const QString &text, const QByteArray &reply, const QTime &time)
{
    // A text view starts a new line at each of these, and a line feed after
    // a carriage return makes no second one.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    // Empty parts are kept, so "OK\r\n" gives "OK" and an empty line, and the reply bytes go with
    // the empty one. Even an empty text adds one line, so the result is at least 1.
    const QStringList parts = text.split(breaks);
    for (qsizetype i = 0; i < parts.size(); ++i)
        m_lines.push_back(Line{time, parts[i], i + 1 == parts.size() ? reply : QByteArray()});
    return parts.size();
}

std::vector<TerminalHistory::Line> TerminalHistory::trim()
{
    // The dropped lines are handed back so that the caller can work out how many displayed rows go
    // with them.
    std::vector<Line> dropped;
    while (m_lines.size() > size_t(m_limit)) {
        dropped.push_back(std::move(m_lines.front()));
        m_lines.pop_front();
    }
    return dropped;
}

void TerminalHistory::clear()
{
    m_lines.clear();
}

QStringList TerminalHistory::texts() const
{
    QStringList out;
    out.reserve(qsizetype(m_lines.size()));
    for (const Line &line : m_lines)
        out << line.text;
    return out;
}

QString TerminalHistory::timestamp(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss.zzz "));
}

QString TerminalHistory::hexadecimal(const QByteArray &bytes)
{
    QString visibleText;
    for (const char byte : bytes)
        visibleText += visible(static_cast<unsigned char>(byte));
    return QString::fromLatin1(bytes.toHex(' ').toUpper()) + QStringLiteral("  ") + visibleText;
}

int TerminalHistory::rowCount(const Line &line, View view)
{
    // render() asks this function too, so the rows drawn and the rows counted for removal cannot
    // disagree.
    return view.hexadecimal && !line.reply.isEmpty() ? 2 : 1;
}

QStringList TerminalHistory::render(const Line &line, View view)
{
    // The stamp's length also sets the indent of the bytes: "14:03:07.250 " has 13 characters, so
    // with the two extra spaces the bytes start after 15. Without timestamps the indent is 2.
    const QString stamp = view.timestamps ? timestamp(line.time) : QString();
    QStringList rows{stamp + line.text};
    // The bytes line up under the reply they belong to.
    if (rowCount(line, view) == 2)
        rows << QString(stamp.size(), QLatin1Char(' ')) + QStringLiteral("  ") + hexadecimal(line.reply);
    return rows;
}
