// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

/// The calibration data packet: a sign and four decimal digits, "+0005" or
/// "-0012"; anything after the fifth character is ignored.
namespace CalDataPacket {

inline constexpr qsizetype CalTextLength = 5;

/// CalText of a delivered packet: its first five characters exactly as
/// delivered (not trimmed), fewer when the packet is shorter.
QString calText(QStringView packet);

/// True when the first character is "+"; any other character, and an
/// empty text, counts as the other sign.
bool isPlus(QStringView calText);

/// Characters 2 to 5 as the error's magnitude: one to four decimal digits
/// and nothing else (no sign, space or carriage return); nothing otherwise.
std::optional<quint32> magnitude(QStringView calText);

} // namespace CalDataPacket
