// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MeasurementStatistics.h"

#include <QList>

/// A measurement's values counted in bins of equal width: bin i holds the
/// values from start + i × width up to the next bin's start; the last bin
/// holds the largest value too.
struct Histogram {
    static constexpr int MaxBins = 40;

    double start = 0.0;
    double width = 1.0;
    QList<qint64> counts;

    /// Empty bins laid over the figures' range: one bin per whole number
    /// for counts that span few of them, else about √n bins (at most
    /// MaxBins); a single bin when every value is the same.
    static Histogram binsFor(const MeasurementStatistics &figures);

    int binCount() const { return int(counts.size()); }
    double binStart(int bin) const { return start + bin * width; }
    /// The bin a value falls in, the edges clamped into the first and last.
    int binOf(double value) const;

    bool operator==(const Histogram &) const = default;
};
