// SPDX-License-Identifier: GPL-3.0-or-later
#include "BarGeometry.h"

#include <QtGlobal>

#include <cmath>

// Maps a value linearly to a pixel column, in doubles so that extreme limits cannot overflow.
int BarGeometry::markerX(int value, int minimum, int maximum, int stripWidth)
{
    constexpr double FarOutside = 1 << 30;
    const double f = (double(value) - minimum) / (double(maximum) - minimum);
    const double x = (stripWidth - 6) * f;
    // Equal limits with the value on them give 0/0.
    if (std::isnan(x))
        return 3;
    return int(std::trunc(qBound(-FarOutside, x, FarOutside))) + 3;
}
