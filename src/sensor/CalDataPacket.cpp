// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalDataPacket.h"

namespace CalDataPacket {

QString calText(QStringView packet)
{
    return packet.left(CalTextLength).toString();
}

bool isPlus(QStringView calText)
{
    return !calText.isEmpty() && calText.front() == u'+';
}

std::optional<quint32> magnitude(QStringView calText)
{
    // The start is capped at the size because sliced() must not begin past the end of an empty
    // text. "-0012" leaves "0012", which gives 12.
    const QStringView digits = calText.sliced(qMin<qsizetype>(1, calText.size())).left(CalTextLength - 1);
    if (digits.isEmpty())
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // With at most four digits the value stays within 9999 and cannot overflow.
        value = value * 10 + quint32(c.unicode() - u'0');
    }
    return value;
}

} // namespace CalDataPacket
