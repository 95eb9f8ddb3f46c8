// SPDX-License-Identifier: GPL-3.0-or-later
#include "HealthRules.h"

#include <cmath>
#include <cstdlib>

namespace HealthRules {

namespace {

constexpr qint32 MaxCoilReading = 1750;
constexpr qint32 MinBaseline = 256;
constexpr qint32 MinSignalSum = 100;
constexpr double LowestShownDegrees = -40.0;

} // namespace

bool sensorFault(qint32 coilA, qint32 coilB, qint32 baseline)
{
    if (coilA > MaxCoilReading || coilB > MaxCoilReading)
        return true;
    return baseline < MinBaseline && (coilA == 0 || coilB == 0);
}

bool activatorInRange(qint32 position, qint32 signalSum, int activatorRangeMin, int activatorRangeMax)
{
    return position >= activatorRangeMin && position <= activatorRangeMax && signalSum >= MinSignalSum;
}

QString temperatureText(qint32 temperatureCode)
{
    double t = (534 - double(temperatureCode)) * 0.5 * 0.71;
    t = t > -1.0 ? t + 0.5 : t - 0.5;
    if (!(t >= LowestShownDegrees))
        return QString();
    return QString::number(qint64(std::trunc(t))) + QStringLiteral(" deg C");
}

QString strengthPercentText(qint32 strength)
{
    // The nearest whole number to strength / 15, in integers: a fifteenth
    // is never a half, so rounding half away from zero as the fixed-point
    // format does gives the same text, without a decimal conversion at
    // every reading.
    const qint64 magnitude = (std::llabs(qint64(strength)) + 7) / 15;
    return QString::number(strength < 0 ? -magnitude : magnitude) + QLatin1Char('%');
}

} // namespace HealthRules
