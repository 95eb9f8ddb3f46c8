// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

/// What the Health Check page shows from one live reading.
namespace HealthRules {

/// A coil reads beyond 1750, or the baseline is under 256 while a coil
/// reads nothing.
bool sensorFault(qint32 coilA, qint32 coilB, qint32 baseline);

/// The position lies within the model's activator range (both ends
/// included) and the signal is strong enough to trust it (at least 100).
bool activatorInRange(qint32 position, qint32 signalSum, int activatorRangeMin, int activatorRangeMax);

/// EdTemp's text: the approximate whole degrees and " deg C", or empty
/// below -40. Readings above -1.0 round up by half a degree, the rest down
/// by half, then truncate toward zero.
QString temperatureText(qint32 temperatureCode);

/// ActPer's text: the strength in percent (1500 is 100) to the nearest
/// whole number, followed by "%".
QString strengthPercentText(qint32 strength);

} // namespace HealthRules
