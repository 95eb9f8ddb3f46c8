// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasurementFigures.h"

#include "StatisticsQuery.h"

// Builds a measurement's chart data from figures already computed, querying only for the histogram
// counts and the series.
MeasurementFigures MeasurementFigures::read(StatisticsQuery &query, const StatisticsFilter &filter,
                                            const MeasurementStatistics &figures)
{
    MeasurementFigures f;
    f.figures = figures;
    f.histogram = query.histogram(filter, figures.key, Histogram::binsFor(figures));
    f.series = query.series(filter, figures.key, SeriesLimit);
    // Worked out from the fetched series, not from the mean and deviation in figures.
    f.control = ControlLimits::individuals(f.series);
    return f;
}
