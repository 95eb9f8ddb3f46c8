// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ControlLimits.h"
#include "Histogram.h"
#include "MeasurementPoint.h"
#include "MeasurementStatistics.h"
#include "StatisticsFilter.h"

#include <QList>

#include <optional>

class StatisticsQuery;

/// What the charts of one measurement show: its figures, its values binned
/// for the histogram, and its latest values in time order for the control
/// chart with the limits worked out from them.
struct MeasurementFigures {
    /// The control chart's values: enough to see a drift, few enough to
    /// tell one point from the next.
    static constexpr int SeriesLimit = 500;

    MeasurementStatistics figures;
    Histogram histogram;
    QList<MeasurementPoint> series;
    std::optional<ControlLimits> control;

    static MeasurementFigures read(StatisticsQuery &query, const StatisticsFilter &filter,
                                   const MeasurementStatistics &figures);
};
