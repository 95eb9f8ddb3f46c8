// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplyText.h"

namespace ReplyText {

namespace {

bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x7F;
}

int hexDigit(QChar c)
{
    // Compares plain ASCII ranges, so digits of other scripts are refused.
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

// The result points into the caller's characters, so it is valid only as long as they are. If
// every character is trimmed, the first loop moves begin up to end and the view is empty.
QStringView trimmedViewBy(QStringView text, bool (*trims)(QChar))
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trims(text[begin]))
        ++begin;
    while (end > begin && trims(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString trimmedBy(QStringView text, bool (*trims)(QChar))
{
    return trimmedViewBy(text, trims).toString();
}

QString trimControls(QStringView text)
{
    return trimmedBy(text, isTrimmed);
}

QStringView positionsView(QStringView text, qsizetype first, qsizetype last)
{
    const qsizetype from = first - 1;
    if (from < 0 || from >= text.size() || last < first)
        return {};
    // Clamping the length to what is left keeps a short reply from being read past its end:
    // positions 4 to 8 of a five-character text give its last two.
    return text.mid(from, qMin(last - first + 1, text.size() - from));
}

QString positions(QStringView text, qsizetype first, qsizetype last)
{
    return positionsView(text, first, last).toString();
}

QString positionsFrom(QStringView text, qsizetype first)
{
    const qsizetype from = first - 1;
    if (from < 0 || from >= text.size())
        return QString();
    return text.mid(from).toString();
}

std::optional<qint32> parseHex(QStringView digits)
{
    // More than eight digits would shift the leading ones out of the 32 bits unnoticed.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        // Each digit moves the earlier ones up four bits: "1F" is 1, then 16 + 15 = 31.
        value = (value << 4) | quint32(d);
    }
    return static_cast<qint32>(value);
}

std::optional<qint32> parseDecimal(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // An empty text or a lone sign holds no number.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        value = value * 10 + (u - u'0');
        // Checked at every digit so that a long text cannot overflow the 64 bits. The limit is one
        // above the largest qint32 because the sign is applied later: 2147483648 must pass here
        // for "-2147483648" to be read, and without the minus the last range check refuses it.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return static_cast<qint32>(value);
}

} // namespace ReplyText
