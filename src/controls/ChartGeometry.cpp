// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartGeometry.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cmath>

// Turns chart values and step counts into pixel positions without keeping any state; wide
// intermediates are clamped before they narrow to int.
int ChartGeometry::pixelHeight(int span, double value, double fullScale)
{
    const double pixels = value / fullScale * span;
    if (std::isnan(pixels))
        return 0;
    return int(std::trunc(qBound(-double(FarOutside), pixels, double(FarOutside))));
}

int ChartGeometry::bandRight(bool full, int right, int stepSize, int bandCount, int stepsTaken)
{
    if (full)
        return right;
    // With right 200, steps of 10, 20 bands and 5 steps taken, the edge is 200 - 15 * 10 = 50.
    return int(std::clamp<qint64>(right - qint64(bandCount - stepsTaken) * stepSize, -FarOutside, FarOutside));
}

int ChartGeometry::firstGridX(int right, int gridPhase, int gridSize)
{
    const int x = (right + gridPhase) % gridSize;
    // A remainder takes the dividend's sign, so a negative one moves up into the first grid cell.
    return x < 0 ? x + gridSize : x;
}

int ChartGeometry::roundUp(int value, int granule)
{
    const qint64 v = value;
    const qint64 g = granule;
    if (g == 0 || v % g == 0)
        return value;
    // With granule 5, 7 becomes 10 but -7 becomes 0, since -7 / 5 truncates to -1.
    const qint64 raised = (v / g + 1) * g;
    return int(std::clamp<qint64>(raised, INT_MIN, INT_MAX));
}
