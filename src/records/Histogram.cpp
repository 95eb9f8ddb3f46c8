// SPDX-License-Identifier: GPL-3.0-or-later
#include "Histogram.h"

#include <algorithm>
#include <cmath>

// Lays equal bins over a measurement's range and finds the bin of a value, both from the same
// start and width.
Histogram Histogram::binsFor(const MeasurementStatistics &figures)
{
    Histogram h;
    const double range = figures.max - figures.min;
    int bins = 1;
    if (figures.n == 0 || !(range > 0.0)) {
        // One value, or all the same: one bin of width one around it.
        h.start = figures.min - 0.5;
        h.width = 1.0;
    } else if (figures.wholeNumbers && range < MaxBins) {
        // Values 3 to 7 give range 4 and five bins from 2.5, so each whole number sits mid-bin.
        bins = int(range) + 1;
        h.start = figures.min - 0.5;
        h.width = 1.0;
    } else {
        bins = std::clamp(int(std::ceil(std::sqrt(double(figures.n)))), 1, MaxBins);
        h.start = figures.min;
        h.width = range / bins;
    }
    h.counts = QList<qint64>(bins, 0);
    return h;
}

int Histogram::binOf(double value) const
{
    if (counts.isEmpty())
        return 0;
    const double at = std::floor((value - start) / width);
    // Written negated so that NaN also lands in bin 0.
    if (!(at >= 0.0))
        return 0;
    // Clamped while still a double, as a huge value would overflow int.
    return int(std::min(at, double(counts.size() - 1)));
}
