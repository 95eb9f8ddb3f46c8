// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DailyYield.h"
#include "MeasurementFigures.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

class QChart;

/// The three charts of the statistics, the same in the window and in the
/// line report: a new chart each time, owned by the caller (a chart view
/// takes it over).
class StatisticsCharts
{
public:
    /// The values binned, the limits the records carry as vertical lines.
    static QChart *histogram(const MeasurementFigures &figures);
    /// The latest values in time order with their mean and the three-sigma
    /// control limits; the points outside them marked.
    static QChart *controlChart(const MeasurementFigures &figures);
    /// One line a station: the yield in per cent of each day.
    static QChart *yieldChart(const QList<DailyYield> &days, const QString &kindTitle);

    /// The chart drawn at size (times scale for print) without a window.
    static QImage picture(QChart *chart, QSize size, qreal scale = 1.0);

    /// The measurement as the axes name it: "Offset (mV)".
    static QString measurementTitle(const MeasurementStatistics &figures);
};
