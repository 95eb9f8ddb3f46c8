// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

/// Text from outside the program (what a sensor or a peer sent, a field of a
/// stored record) made fit to show and to print: every control character
/// (codes 0 to 31, 127 and 128 to 159) is written as "\x" and two lower-case
/// hexadecimal digits, so that no escape sequence reaches a terminal and no
/// line break or bell hides in a caption or a table. Everything else is kept
/// as it is, a backslash included: text that has been made safe once comes
/// back unchanged, so every place that shows text can make it safe again.
namespace SafeText {

/// The longest text a record keeps of one field sent by a sensor.
constexpr qsizetype RecordFieldLength = 256;

bool isControl(QChar c);

/// text with its control characters escaped.
QString escaped(QStringView text);

/// The same for a text of several lines: the line feeds between them stay.
QString escapedLines(QStringView text);

/// text with its control characters escaped, in at most maxLength
/// characters: a longer one is cut and marked with "…".
QString bounded(QStringView text, qsizetype maxLength = RecordFieldLength);

} // namespace SafeText
