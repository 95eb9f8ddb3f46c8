// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeText.h"

namespace SafeText {

namespace {

// Replaces control characters with visible codes and leaves other text as it is. Both escaping
// functions share one scan and differ only in whether line feeds survive. The length limit is
// applied after escaping, so it counts the characters shown.
bool isEscaped(QChar c, bool keepLineFeeds)
{
    return isControl(c) && !(keepLineFeeds && c == u'\n');
}

QString escapedText(QStringView text, bool keepLineFeeds)
{
    qsizetype first = 0;
    while (first < text.size() && !isEscaped(text[first], keepLineFeeds))
        ++first;
    if (first == text.size())
        return text.toString();
    static constexpr char Hex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 8);
    out += text.first(first);
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isEscaped(c, keepLineFeeds)) {
            out += c;
            continue;
        }
        // Two digits are enough, as isControl() accepts nothing above 0x9F: 0x1B becomes \x1b.
        const char16_t code = c.unicode();
        out += u"\\x";
        out += QLatin1Char(Hex[(code >> 4) & 0xF]);
        out += QLatin1Char(Hex[code & 0xF]);
    }
    return out;
}

} // namespace

bool isControl(QChar c)
{
    const char16_t code = c.unicode();
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

QString escaped(QStringView text)
{
    return escapedText(text, false);
}

QString escapedLines(QStringView text)
{
    return escapedText(text, true);
}

QString bounded(QStringView text, qsizetype maxLength)
{
    QString safe = escaped(text);
    if (safe.size() <= maxLength)
        return safe;
    // One place is kept for the ellipsis. A code starting at cut - 4 still fits whole, so the
    // search begins at cut - 3: with maxLength 5, the seven characters abc\x1b give cut 4, the
    // code at 3 would be split, and "abc…" remains.
    qsizetype cut = qMax<qsizetype>(maxLength - 1, 0);
    // Never half a code: "\x1" would read as something the sensor did not send.
    for (qsizetype start = qMax<qsizetype>(cut - 3, 0); start < cut; ++start) {
        if (safe[start] == u'\\' && start + 1 < safe.size() && safe[start + 1] == u'x' && start + 4 > cut) {
            cut = start;
            break;
        }
    }
    safe.truncate(cut);
    return safe + QChar(0x2026);
}

} // namespace SafeText
