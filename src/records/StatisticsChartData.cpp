// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsChartData.h"

#include <algorithm>

// Turns figures that are already worked out into plain points and an axis range for charts. The
// methods keep no state and can be called in any order; outside() builds on numbered(), so its
// points share the x values of the full series.
QList<QPointF> StatisticsChartData::histogramOutline(const Histogram &histogram)
{
    QList<QPointF> points;
    if (histogram.counts.isEmpty())
        return points;
    points << QPointF(histogram.start, 0.0);
    for (int bin = 0; bin < histogram.binCount(); ++bin) {
        const double count = double(histogram.counts[bin]);
        // Two points per bin draw its flat top, and neighbours share an x, which draws the riser.
        // Bins 0 to 1 and 1 to 2 with counts 3 and 5 give (0,0) (0,3) (1,3) (1,5) (2,5) (2,0).
        points << QPointF(histogram.binStart(bin), count) << QPointF(histogram.binStart(bin + 1), count);
    }
    points << QPointF(histogram.binStart(histogram.binCount()), 0.0);
    return points;
}

QPair<double, double> StatisticsChartData::valueRange(const MeasurementFigures &figures)
{
    const Histogram &h = figures.histogram;
    double low = h.start;
    double high = h.binStart(h.binCount());
    for (const std::optional<double> &limit : {figures.figures.lower, figures.figures.upper}) {
        if (limit) {
            low = std::min(low, *limit);
            high = std::max(high, *limit);
        }
    }
    // Bins from 0 to 10 with an upper limit of 12 give -0.6 to 12.6. Where low and high coincide,
    // 0.5 on either side keeps the axis from having no width.
    const double margin = high > low ? (high - low) / 20.0 : 0.5;
    return {low - margin, high + margin};
}

QMap<QString, QList<QPointF>> StatisticsChartData::yieldByStation(const QList<DailyYield> &days)
{
    QMap<QString, QList<QPointF>> stations;
    for (const DailyYield &day : days) {
        if (const std::optional<double> yield = day.yield())
            stations[day.station] << QPointF(double(day.dayMs), *yield * 100.0);
    }
    for (QList<QPointF> &points : stations)
        std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    return stations;
}

QList<QPointF> StatisticsChartData::numbered(const QList<MeasurementPoint> &series)
{
    QList<QPointF> points;
    points.reserve(series.size());
    for (qsizetype i = 0; i < series.size(); ++i)
        points << QPointF(double(i + 1), series[i].value);
    return points;
}

QList<QPointF> StatisticsChartData::outside(const MeasurementFigures &figures)
{
    QList<QPointF> points;
    if (!figures.control)
        return points;
    // Numbering comes before filtering, so a point keeps its place in the whole series: if only
    // the third value is outside, its x is 3.
    for (const QPointF &p : numbered(figures.series)) {
        if (figures.control->outside(p.y()))
            points << p;
    }
    return points;
}
