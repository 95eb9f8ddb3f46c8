// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measurement.h"

// Sets held only when a limit is given, and a missing limit counts as met: 5 with a lower limit of
// 2 and no upper one holds.
Measurement Measurement::judged(const QString &name, double value, const QString &unit, std::optional<double> lower,
                                std::optional<double> upper)
{
    Measurement m{name, value, unit, lower, upper, std::nullopt};
    if (lower || upper)
        m.held = (!lower || value >= *lower) && (!upper || value <= *upper);
    return m;
}
