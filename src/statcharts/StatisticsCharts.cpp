// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsCharts.h"

#include "KindStatistics.h"
#include "StatisticsChartData.h"

#include <QAreaSeries>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QTimeZone>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor LimitColour(200, 30, 30);
const QColor MeanColour(30, 130, 60);
const QColor ValueColour(40, 90, 170);

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    // A chart that moves as it appears would be caught half-drawn in a picture.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QLineSeries *line(const QString &name, const QList<QPointF> &points, const QColor &colour, Qt::PenStyle style)
{
    auto *series = new QLineSeries;
    series->setName(name);
    series->append(points);
    QPen pen(colour);
    pen.setWidthF(1.5);
    pen.setStyle(style);
    series->setPen(pen);
    return series;
}

void attach(QChart *chart, QAbstractSeries *series, QAbstractAxis *x, QAbstractAxis *y)
{
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

QValueAxis *valueAxis(const QString &title, double low, double high, Qt::Alignment side, QChart *chart)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(low, high);
    chart->addAxis(axis, side);
    return axis;
}

/// 1, 2 or 5 times a power of ten, at least wanted.
double roundStep(double wanted)
{
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    double step = power;
    for (double factor : {2.0, 5.0, 10.0}) {
        if (step >= wanted)
            break;
        step = power * factor;
    }
    return step;
}

/// Ticks on round numbers within the axis's range as it is: a range
/// widened to round ends would leave the values a corner of the chart
/// when the limits lie far from them.
void setRoundTicks(QValueAxis *axis)
{
    const double span = axis->max() - axis->min();
    if (!(span > 0.0))
        return;
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(roundStep(span / 5.0));
}

/// From 0 to a little above the most, ticked on whole counts of 1, 2 or 5
/// times a power of ten: a count of 1.5 records means nothing.
void setCountRange(QValueAxis *axis, qint64 most)
{
    const double step = std::max(1.0, roundStep(std::max(1.0, double(most) * 1.1) / 5.0));
    const int intervals = std::max(1, int(std::ceil(std::max(1.0, double(most) * 1.1) / step)));
    axis->setRange(0.0, step * intervals);
    axis->setTickCount(intervals + 1);
    axis->setLabelFormat(QStringLiteral("%.0f"));
}

/// The axis shows local times; the days are UTC days, so each is placed
/// at local midnight of the same date to be labelled with its own date.
qint64 shownDay(qint64 utcDayMs)
{
    const QDate date = QDateTime::fromMSecsSinceEpoch(utcDayMs, QTimeZone::utc()).date();
    return QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

QString shortNumber(double value)
{
    return QString::number(value, 'g', 4);
}

} // namespace

QString StatisticsCharts::measurementTitle(const MeasurementStatistics &figures)
{
    return figures.key.unit.isEmpty() ? figures.key.name
                                      : QStringLiteral("%1 (%2)").arg(figures.key.name, figures.key.unit);
}

QChart *StatisticsCharts::histogram(const MeasurementFigures &figures)
{
    const MeasurementStatistics &m = figures.figures;
    QChart *chart = newChart(QStringLiteral("%1: histogram of %2 values").arg(measurementTitle(m)).arg(m.n));
    const QList<QPointF> outline = StatisticsChartData::histogramOutline(figures.histogram);
    const auto [low, high] = StatisticsChartData::valueRange(figures);
    qint64 most = 0;
    for (qint64 count : figures.histogram.counts)
        most = std::max(most, count);
    QValueAxis *x = valueAxis(measurementTitle(m), low, high, Qt::AlignBottom, chart);
    setRoundTicks(x);
    QValueAxis *y = valueAxis(QStringLiteral("Records"), 0.0, 1.0, Qt::AlignLeft, chart);
    setCountRange(y, most);
    // The limits reach the top of the axis as its round numbers have it.
    const double top = y->max();

    auto *upper = line(QString(), outline, ValueColour, Qt::SolidLine);
    auto *bars = new QAreaSeries(upper);
    // The area draws along its outline but does not own it.
    upper->setParent(bars);
    bars->setName(QStringLiteral("Values"));
    bars->setPen(upper->pen());
    bars->setBrush(QColor(ValueColour.red(), ValueColour.green(), ValueColour.blue(), 110));
    attach(chart, bars, x, y);
    if (m.lower)
        attach(chart, line(QStringLiteral("Lower limit %1").arg(number(*m.lower)),
                           {{*m.lower, 0.0}, {*m.lower, top}}, LimitColour, Qt::DashLine), x, y);
    if (m.upper)
        attach(chart, line(QStringLiteral("Upper limit %1").arg(number(*m.upper)),
                           {{*m.upper, 0.0}, {*m.upper, top}}, LimitColour, Qt::DashLine), x, y);
    return chart;
}

QChart *StatisticsCharts::controlChart(const MeasurementFigures &figures)
{
    const MeasurementStatistics &m = figures.figures;
    const QList<QPointF> values = StatisticsChartData::numbered(figures.series);
    QChart *chart = newChart(values.size() < m.n
                                 ? QStringLiteral("%1: the latest %2 values in time order")
                                       .arg(measurementTitle(m))
                                       .arg(values.size())
                                 : QStringLiteral("%1: individuals in time order").arg(measurementTitle(m)));
    double low = m.min;
    double high = m.max;
    if (figures.control) {
        low = std::min(low, figures.control->lower);
        high = std::max(high, figures.control->upper);
    }
    const double margin = high > low ? (high - low) / 20.0 : 0.5;
    const double last = std::max<double>(2.0, double(values.size()));
    QValueAxis *x = valueAxis(QStringLiteral("Record, in time order"), 1.0, last, Qt::AlignBottom, chart);
    x->setLabelFormat(QStringLiteral("%.0f"));
    // The title names the measurement; beside the narrow axis its unit is enough.
    QValueAxis *y = valueAxis(m.key.unit.isEmpty() ? QStringLiteral("Value") : m.key.unit, low - margin,
                              high + margin, Qt::AlignLeft, chart);
    setRoundTicks(y);

    QLineSeries *points = line(QStringLiteral("Values"), values, ValueColour, Qt::SolidLine);
    points->setPointsVisible(values.size() <= 100);
    attach(chart, points, x, y);
    if (const std::optional<ControlLimits> &c = figures.control) {
        // Short names: the legend shares the chart's width with four others.
        attach(chart, line(QStringLiteral("Mean %1").arg(shortNumber(c->mean)), {{1.0, c->mean}, {last, c->mean}},
                           MeanColour, Qt::SolidLine), x, y);
        attach(chart, line(QStringLiteral("LCL %1").arg(shortNumber(c->lower)), {{1.0, c->lower}, {last, c->lower}},
                           LimitColour, Qt::DashLine), x, y);
        attach(chart, line(QStringLiteral("UCL %1").arg(shortNumber(c->upper)), {{1.0, c->upper}, {last, c->upper}},
                           LimitColour, Qt::DashLine), x, y);
        auto *out = new QScatterSeries;
        out->setName(QStringLiteral("Outside"));
        out->append(StatisticsChartData::outside(figures));
        out->setColor(LimitColour);
        out->setMarkerSize(9.0);
        attach(chart, out, x, y);
    }
    return chart;
}

QChart *StatisticsCharts::yieldChart(const QList<DailyYield> &days, const QString &kindTitle)
{
    QChart *chart = newChart(QStringLiteral("%1: yield per day and station (UTC)").arg(kindTitle));
    const QMap<QString, QList<QPointF>> stations = StatisticsChartData::yieldByStation(days);
    qint64 first = days.isEmpty() ? 0 : days.constFirst().dayMs;
    qint64 last = first;
    for (const DailyYield &day : days) {
        first = std::min(first, day.dayMs);
        last = std::max(last, day.dayMs);
    }
    auto *x = new QDateTimeAxis;
    x->setTitleText(QStringLiteral("Day"));
    x->setFormat(QStringLiteral("MMM d"));
    // Ticks on whole days, at most eight: the axis ends on the last tick,
    // and a single day sits between the days either side of it.
    const qint64 span = (last - first) / DailyYield::DayMs;
    const qint64 step = std::max<qint64>(1, (span + 6) / 7);
    int ticks = 3;
    qint64 from = first - DailyYield::DayMs;
    qint64 to = first + DailyYield::DayMs;
    if (span > 0) {
        ticks = int((span + step - 1) / step) + 1;
        from = first;
        to = first + qint64(ticks - 1) * step * DailyYield::DayMs;
    }
    x->setRange(QDateTime::fromMSecsSinceEpoch(shownDay(from)), QDateTime::fromMSecsSinceEpoch(shownDay(to)));
    x->setTickCount(ticks);
    chart->addAxis(x, Qt::AlignBottom);
    QValueAxis *y = valueAxis(QStringLiteral("Yield (%)"), 0.0, 100.0, Qt::AlignLeft, chart);
    y->setLabelFormat(QStringLiteral("%.0f"));
    for (auto it = stations.cbegin(); it != stations.cend(); ++it) {
        auto *series = new QLineSeries;
        series->setName(it.key().isEmpty() ? QStringLiteral("(no station)") : it.key());
        for (const QPointF &p : it.value())
            series->append(double(shownDay(qint64(p.x()))), p.y());
        series->setPointsVisible(true);
        attach(chart, series, x, y);
    }
    return chart;
}

QImage StatisticsCharts::picture(QChart *chart, QSize size, qreal scale)
{
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(QPointF(0, 0), image.size()), QRectF(QPointF(0, 0), size));
    }
    // The chart stays the caller's, not the scene's that goes now.
    scene.removeItem(chart);
    return image;
}
