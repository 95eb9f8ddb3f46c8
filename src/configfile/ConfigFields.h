// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

/// The ten writable fields of a configuration reply: the mode byte with the
/// data filter ("#"), then the nine parameters, each four characters at a
/// fixed position and written back with "Cal" and its letter.
namespace ConfigFields {

inline constexpr int Count = 10;
/// A complete reply, trimmed: "SSxx,MMFF,RRRR,...,LLLL".
inline constexpr qsizetype ReplyLength = 54;

/// The letter of field index (0 to 9) in "#RSOTBADHL".
char letter(int index);
/// The field's name as the sensor's configuration calls it ("ModeFlags"
/// for the mode byte with the data filter, then "Range" ... "LowProximityLevel").
QString name(int index);
/// The field's four characters (1-based position 6 + 5 × index).
QString text(const QString &configText, int index);
/// The field's value, the four characters read as hexadecimal.
std::optional<quint16> value(const QString &configText, int index);

/// Why configText cannot be written back field by field, or nothing when it
/// can: exactly 54 characters; two hexadecimal digits of calibration
/// factor; commas where the fields end; ten fields of four hexadecimal
/// digits, of which the mode field's data filter is 00 to 03 (the mode-byte
/// command carries one filter digit of 0 to 3).
std::optional<QString> problem(const QString &configText);

/// The indices of the fields whose values differ, in field order. Both
/// texts must be writable.
QList<int> differing(const QString &a, const QString &b);

} // namespace ConfigFields
