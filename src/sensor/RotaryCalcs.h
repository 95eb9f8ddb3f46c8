// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/// Conversions between a rotary sensor's counts and the degrees the user
/// thinks in. A full turn is 16384 counts; the analogue output spans 1024.
/// Reals are doubles; "nearest" adds 0.5 and truncates toward zero; results
/// that leave their 32-bit type wrap as the sensor's arithmetic does.
namespace RotaryCalcs {

struct Counts {
    quint32 Range = 0;
    quint32 Shift = 0;
    qint16 OutputOffset = 0;
    bool operator==(const Counts &) const = default;
};

struct Degrees {
    qint32 span = 0;
    qint32 start = 0;
    bool operator==(const Degrees &) const = default;
};

/// Range, shift and Vee offset that make the output travel from bottom to
/// top over span degrees starting at start. A start that would place the
/// shift before zero is taken modulo a full turn (-90 is 270).
/// Throws ConversionError for a span of 0.
Counts DegreesToCounts(quint32 bottom, quint32 top, quint32 span, qint32 start);

/// Span and start in degrees of a range and shift; outputOffset is not used.
/// A top below bottom gives a negative span rather than a wrapped one.
/// Throws ConversionError for a Range of 0.
Degrees CountsToDegrees(quint32 range, qint32 shift, qint32 outputOffset, quint32 top,
                        quint32 bottom);

/// count × 360 / 16384, whole degrees toward zero.
qint32 AngleCountToDegrees(qint32 count);
/// degrees × 16384 / 360, the product modulo 2^32.
qint32 DegreesToAngleCount(qint32 degrees);
/// 1474560 / count (360 degrees at a range of 4096). Throws ConversionError for 0.
qint32 RangeCountToDegrees(qint32 count);

/// value + 0.5 truncated toward zero, wrapped to 32 bits.
qint32 nearest(double value);

} // namespace RotaryCalcs
