// SPDX-License-Identifier: GPL-3.0-or-later
#include "HealthRules.h"

#include "NumberFormat.h"

#include <cmath>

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
    return NumberFormat::formatFixed(double(strength) / 15.0, 0) + QLatin1Char('%');
}

} // namespace HealthRules
