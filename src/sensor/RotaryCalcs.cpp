// SPDX-License-Identifier: GPL-3.0-or-later
#include "RotaryCalcs.h"

#include "ConversionError.h"

#include <cmath>
#include <limits>

namespace RotaryCalcs {

namespace {

// Truncation toward zero into 64 bits, saturating, so that the later
// narrowing wraps like the sensor's 32-bit arithmetic instead of being
// undefined for out-of-range reals.
qint64 truncTo64(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.2e18;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

qint32 wrap32(qint64 value)
{
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(value)));
}

qint32 mul32(qint32 a, qint32 b)
{
    return static_cast<qint32>(static_cast<quint32>(a) * static_cast<quint32>(b));
}

} // namespace

qint32 nearest(double value)
{
    return wrap32(truncTo64(value + 0.5));
}

Counts DegreesToCounts(quint32 bottom, quint32 top, quint32 span, qint32 start)
{
    if (span == 0)
        throw ConversionError(QStringLiteral("Division by zero: a span of 0 degrees"));

    const double g = (double(top) - double(bottom)) * 0.0009765625 * (360.0 / double(span)) * 4096;
    Counts result;
    result.Range = static_cast<quint32>(nearest(g));

    qint32 centring = 0;
    if (result.Range > 4096) {
        const qint32 o = nearest(4096 / g * 360);
        centring = 360 - (360 - o) / 2;
    }

    // An angle before zero is the same place one turn on; without this the
    // unsigned division below would give a shift far outside the turn.
    qint64 angle = qint64(centring) + start;
    if (angle < 0)
        angle = ((angle % 360) + 360) % 360;
    result.Shift = static_cast<quint32>(mul32(wrap32(angle), 16384)) / 360u;

    double volts = 0;
    if (result.Range < 4096)
        volts = 0 - ((4.56 - g * 0.000244140625 * 4.56) * 0.5);
    result.OutputOffset =
        static_cast<qint16>(static_cast<quint32>(bottom) + static_cast<quint32>(nearest(volts * 0.2192982456140351 * 1024)));
    return result;
}

Degrees CountsToDegrees(quint32 range, qint32 shift, qint32 outputOffset, quint32 top, quint32 bottom)
{
    Q_UNUSED(outputOffset);
    if (range == 0)
        throw ConversionError(QStringLiteral("Division by zero: a range of 0"));

    const double k = double(range) * 0.000244140625 * 1024;
    Degrees result;
    // Reversed limits read as a negative span: the unsigned difference would
    // show a huge number that tells the user nothing.
    // The negation wraps like the rest: a magnitude that wrapped to the most
    // negative value has no positive counterpart.
    const double difference = double(top) - double(bottom);
    result.span = difference >= 0
                      ? nearest(difference / k * 360)
                      : static_cast<qint32>(0u - static_cast<quint32>(nearest(-difference / k * 360)));

    qint32 s = shift;
    if (range > 4096) {
        const double q = 4096.0 / double(range) * 360;
        const double w = 360 - (360 - q) * 0.5;
        const qint32 n = nearest(w * 0.002777777777777778 * 16384);
        s = static_cast<qint32>(static_cast<quint32>(shift) - static_cast<quint32>(n));
    }
    result.start = nearest(double(mul32(s, 360)) * 0.00006103515625);
    return result;
}

qint32 AngleCountToDegrees(qint32 count)
{
    return mul32(count, 360) / 16384;
}

qint32 DegreesToAngleCount(qint32 degrees)
{
    return mul32(degrees, 16384) / 360;
}

qint32 RangeCountToDegrees(qint32 count)
{
    if (count == 0)
        throw ConversionError(QStringLiteral("Division by zero: a range of 0"));
    return 1474560 / count;
}

} // namespace RotaryCalcs
