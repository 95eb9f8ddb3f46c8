// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

/// Small readers for the sensor's fixed-position reply lines.
namespace ReplyText {

/// The text without spaces and control characters (code 0-32 and 127) at
/// either end; inner characters are kept.
QString trimControls(QStringView text);
/// text without the characters at either end for which trims holds.
QString trimmedBy(QStringView text, bool (*trims)(QChar));
/// The same part of text, not copied.
QStringView trimmedViewBy(QStringView text, bool (*trims)(QChar));

/// Characters first to last, counting from 1 as the reply layouts do; the
/// characters that exist when the text is shorter (possibly none).
QString positions(QStringView text, qsizetype first, qsizetype last);
/// The same characters, not copied: a reply read at every poll is taken
/// apart without a string for each of its fields.
QStringView positionsView(QStringView text, qsizetype first, qsizetype last);
/// Characters from first to the end, counting from 1.
QString positionsFrom(QStringView text, qsizetype first);

/// The digits read as hexadecimal, as "0x" followed by them would be: one
/// to eight hex digits of either case, nothing else (no sign, no spaces).
/// Eight digits fill 32 bits, so 80000000 and above read negative.
std::optional<qint32> parseHex(QStringView digits);

/// A decimal integer with an optional sign and nothing else around it.
std::optional<qint32> parseDecimal(QStringView text);

} // namespace ReplyText
