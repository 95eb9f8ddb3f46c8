// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

/// The switch-poll reply (the answer to "P"): the whole trimmed line is one
/// hexadecimal number.
namespace SwitchReadingReply {

struct Reading {
    /// The value, with values above 0x7FFF less 0x10000 (0x8000 is -32768,
    /// 0xFFFF is -1).
    qint32 SwitchReading = 0;
    /// SwitchReading, or 16384 minus it for a reversed rotary sensor.
    qint32 OrientedSwitchReading = 0;
    /// The value in decimal, with "-" when negative: the history line.
    QString historyLine;

    bool operator==(const Reading &) const = default;
};

/// The reading of the reply text as delivered (codes 0-32 are trimmed from
/// both ends first); nothing when the trimmed text is not one to eight hex
/// digits, so that the values and the history stay as they were.
std::optional<Reading> parse(QStringView reply, bool isRotary, bool rotaryReversed);

} // namespace SwitchReadingReply
