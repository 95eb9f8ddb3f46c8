// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <optional>

/// Composition of the sensor's commands (without their terminator) and the
/// hexadecimal conversion used on its replies. Pure functions.
namespace CommandProtocol {

/// The parameter letters in the order of the configuration reply's fields.
inline constexpr char ParameterLetters[] = "#RSOTBADHL";
inline constexpr int ParameterCount = 10;

/// "Cal" + letter + the low 16 bits of value as four upper-case hex digits,
/// so a negative value goes out as its 16-bit two's complement.
QString calCommand(char letter, qint32 value);

/// "Cal#" + the mode byte's high and low nibble + "0" + the data filter digit.
QString modeByteCommand(quint8 modeByte, quint16 dataFilter);

/// The ten "Cal" commands that reprogram a sensor from a stored
/// configuration reply: letter i of "#RSOTBADHL" followed by the four
/// characters at (1-based) position 6 + 5*i. Empty when the text is too
/// short to hold all ten fields, so a truncated reply never writes partial
/// values.
QStringList configTextCommands(const QString &configText);

/// "Piggy#" + factor as two upper-case hex digits + "04"; nothing for a
/// factor outside 0..255, which the two digits cannot carry.
std::optional<QString> piggyCommand(int factor);

/// Whether the terminal may send typed text: one character, eight
/// characters, or anything beginning "Piggy".
bool isTerminalCommandSendable(const QString &text);

/// Reads 1 to 8 hexadecimal digits (either case, no prefix, sign or
/// spaces) as a 32-bit integer, eight digits wrapping like the sensor's
/// two's complement. Nothing for any other text.
std::optional<qint32> hexValue(QStringView digits);

} // namespace CommandProtocol
