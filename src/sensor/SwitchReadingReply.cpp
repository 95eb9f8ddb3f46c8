// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwitchReadingReply.h"

#include "LineTrim.h"
#include "ReplyText.h"

namespace SwitchReadingReply {

std::optional<Reading> parse(QStringView text, bool isRotary, bool rotaryReversed)
{
    const auto hex = ReplyText::parseHex(LineTrim::trimmed(text));
    if (!hex)
        return std::nullopt;

    Reading r;
    r.SwitchReading = *hex > 0x7FFF ? *hex - 0x10000 : *hex;
    // Eight-digit replies can reach the ends of the 32-bit range; the
    // mirror wraps there as 32-bit arithmetic does rather than overflowing.
    r.OrientedSwitchReading = isRotary && rotaryReversed
                                  ? static_cast<qint32>(static_cast<quint32>(16384 - qint64(r.SwitchReading)))
                                  : r.SwitchReading;
    r.historyLine = QString::number(r.SwitchReading);
    return r;
}

} // namespace SwitchReadingReply
