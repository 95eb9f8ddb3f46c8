// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphScale.h"

#include <cmath>
#include <limits>

namespace GraphScale {

namespace {

constexpr int ScaleDigits = 4;

// Both bounds lie one past the 32-bit range and are excluded, because the casts that follow cut
// off the fraction: 2147483647.5 passes and becomes 2147483647, while 2147483648.0 fails. NaN
// fails both comparisons, so it is refused as well.
bool fits32(double value)
{
    return value > double(std::numeric_limits<qint32>::min()) - 1.0
           && value < double(std::numeric_limits<qint32>::max()) + 1.0;
}

} // namespace

std::optional<qint32> halfScale(int udRangePosition, double rangeScaleDivisor)
{
    if (rangeScaleDivisor == 0.0)
        return std::nullopt;
    // The position wraps to signed 16-bit first: 40000 counts as -25536.
    const double u = qint16(udRangePosition);
    // With u = 1000 and a divisor of 8 this is 126.0; with 1001 it is 126.125, which the cast also
    // cuts to 126.
    const double value = u / rangeScaleDivisor + 1;
    if (!fits32(value))
        return std::nullopt;
    return qint32(value);
}

qint32 shiftCounts(qint32 shift, int positionSpan, qint32 halfScale)
{
    // A span of 0 turns the division below into infinity or NaN, which fits32() then refuses.
    const double span = double(quint32(positionSpan));
    // Doubling in unsigned arithmetic wraps where a signed product would overflow. A shift of 100,
    // a span of 1000 and a half scale of 126 give 0.1 × 252 = 25.2, so 25.
    const double value = double(shift) / span * double(qint32(quint32(halfScale) * 2u));
    // A span of 0 or a result beyond 32 bits has no place on the graph.
    if (!fits32(value))
        return 0;
    return qint32(value);
}

QString scaleText(qint32 halfScale)
{
    // Widened to 64 bits first, since the lowest qint32 has no positive counterpart in 32 bits.
    // 126 gives "0126", and -126 gives "-0126".
    const QString digits = QString::number(qAbs(qint64(halfScale))).rightJustified(ScaleDigits, QLatin1Char('0'));
    return halfScale < 0 ? QLatin1Char('-') + digits : digits;
}

std::optional<LinearGraphScale> linearScale(int udRangePosition, double rangeScaleDivisor, qint32 shift,
                                            int positionSpan)
{
    const std::optional<qint32> half = halfScale(udRangePosition, rangeScaleDivisor);
    if (!half)
        return std::nullopt;
    const QString text = scaleText(*half);
    LinearGraphScale scale;
    scale.HalfScale = *half;
    scale.ShiftCounts = shiftCounts(shift, positionSpan, *half);
    scale.TopScaleLabel = QLatin1Char('+') + text;
    scale.BottomScaleLabel = QLatin1Char('-') + text;
    scale.barLeft = QLatin1Char('-') + text;
    scale.barMiddle = QStringLiteral("0");
    scale.barRight = QLatin1Char('+') + text;
    return scale;
}

qint32 plottedValue(qint32 dataValue, qint32 shiftCounts)
{
    // Unsigned subtraction wraps on overflow, where the signed one would be undefined.
    return qint32(quint32(dataValue) - quint32(shiftCounts));
}

} // namespace GraphScale
