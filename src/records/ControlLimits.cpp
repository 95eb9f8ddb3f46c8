// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlLimits.h"

#include <cmath>

// Derives the chart's limits in one pass from the mean and the average step between neighbouring
// points.
std::optional<ControlLimits> ControlLimits::individuals(const QList<MeasurementPoint> &points)
{
    if (points.size() < 2)
        return std::nullopt;
    double sum = 0.0;
    double ranges = 0.0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        sum += points[i].value;
        if (i > 0)
            ranges += std::abs(points[i].value - points[i - 1].value);
    }
    ControlLimits limits;
    limits.mean = sum / double(points.size());
    // There is one step fewer than points: 10, 12, 11 give 3 / 2 / 1.128 = 1.33, so the limits are
    // about 7.01 and 14.99.
    limits.sigma = ranges / double(points.size() - 1) / D2;
    limits.lower = limits.mean - 3.0 * limits.sigma;
    limits.upper = limits.mean + 3.0 * limits.sigma;
    return limits;
}
