// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DailyYield.h"
#include "Histogram.h"
#include "MeasurementFigures.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

/// The points the statistics charts draw, worked out from the figures
/// without a chart, so that what a chart shows is tested on its own.
class StatisticsChartData
{
public:
    /// The histogram's outline as steps: up at each bin's start, across at
    /// its count, down to zero after the last bin.
    static QList<QPointF> histogramOutline(const Histogram &histogram);
    /// The histogram's value axis: its bins and the limits the records
    /// carry, a twentieth of the span beyond them on either side.
    static QPair<double, double> valueRange(const MeasurementFigures &figures);
    /// Each station's yield in per cent by day (x: the day's first
    /// millisecond); days without a judged record are left out.
    static QMap<QString, QList<QPointF>> yieldByStation(const QList<DailyYield> &days);
    /// The control chart's values by their number in time order (from 1).
    static QList<QPointF> numbered(const QList<MeasurementPoint> &series);
    /// The numbered values outside the control limits.
    static QList<QPointF> outside(const MeasurementFigures &figures);
};
