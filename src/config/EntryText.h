// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

/// How the Manual Setup and Auto Setup entries read and show numbers. Plain
/// functions: text in, value out, so the setters' rules need no window.
namespace EntryText {

/// A decimal integer, optionally signed, surrounded by optional blanks;
/// anything else (letters, a fraction, an empty text, a value beyond 32 bits)
/// does not parse.
std::optional<qint32> parseDecimalInteger(const QString &text);

/// Adds 0.5 and truncates toward zero: the nearest whole count for the
/// non-negative values the entries produce.
qint32 nearest(double value);

/// Volts entered on the page to output counts.
qint32 voltsToCounts(double volts, double voltsPerCount);
/// A percent up-down position to output counts (100 % is 1024 counts).
qint32 percentToCounts(int percent);
/// Counts as the percent entries show them, the text a stored field is
/// compared with and restored to.
QString percentText(qint32 counts);

/// Change marking: an entry is painted red while its text differs from the
/// text of the stored value as the readout shows it.
bool differsFromInteger(const QString &text, qint32 stored);
bool differsFromVolts(const QString &text, qint32 storedCounts, double voltsPerCount);
bool differsFromPercent(const QString &text, qint32 storedCounts);

} // namespace EntryText
