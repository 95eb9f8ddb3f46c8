// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasurementStatistics.h"

#include <algorithm>

// Computes process capability from the nearer limit, giving nothing where it is undefined.
std::optional<double> MeasurementStatistics::cpk() const
{
    return cpk(mean, stddev, lower, upper);
}

std::optional<double> MeasurementStatistics::cpk(double mean, std::optional<double> stddev, std::optional<double> lower,
                                                 std::optional<double> upper)
{
    if (!lower || !upper || !stddev || !(*stddev > 0.0))
        return std::nullopt;
    // Mean 10, s 1 and limits 7 and 16 give min(6, 3) / 3 = 1; a mean outside the limits gives a
    // negative value.
    return std::min(*upper - mean, mean - *lower) / (3.0 * *stddev);
}
