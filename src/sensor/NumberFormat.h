// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// Number texts of the application: "." before decimals and "," between
/// thousands, whatever the system's regional settings.
namespace NumberFormat {

/// Fixed notation with the given decimals, rounded to the nearest;
/// never "-0.00".
QString formatFixed(double value, int decimals);

/// Fixed notation with the given decimals and thousands separated by ",".
QString formatGrouped(double value, int decimals);

/// Fixed notation with two decimals, rounded to at most four significant
/// digits (4.2 -> "4.20", 123.456 -> "123.50"). Values of 10000 and more
/// cannot be shown that way and fall back to four significant digits in
/// scientific notation ("1.763E+07").
QString formatVolts(double volts);

/// A count and what it counts: "1 record", "2 records" (one and many are
/// the noun's two forms).
QString counted(qint64 count, QStringView one, QStringView many);

/// Percent of an output count, whole: the count taken as unsigned 32-bit,
/// × 0.09765625 (100/1024), + 0.5, truncated.
int percentOfCount(qint32 count);

/// VoltsPerCount × the count taken as unsigned 32-bit, as formatVolts text.
QString voltsOfCount(qint32 count, double voltsPerCount);

} // namespace NumberFormat
