// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineReport.h"

#include <QTimeZone>

#include <algorithm>

namespace {

// Turns the figures of a period into one HTML page: a heading, a table of yields over the kinds,
// then a section per kind with its pictures and tables. charts() fixes the order of the pictures,
// and html() takes their sources in that same order, handing one running index to kindHtml() for
// kind after kind. A caller therefore asks charts() first, draws in its order and passes the
// sources back. The helpers at the top return finished markup, so text from the records goes
// through esc() before it reaches row().
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// Six significant digits, with an exponent for very large or small numbers: 12.345678 becomes
// 12.3457 and 1234567 becomes 1.23457e+06.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// A missing value becomes a dash entity, so the result is already markup and must not go through
// esc().
QString optionalNumber(const std::optional<double> &value)
{
    return value ? number(*value) : QStringLiteral("&ndash;");
}

// The yield is a fraction of one: 0.9876 prints as 98.8%. A missing yield prints a dash, which
// keeps it apart from 0.0%.
QString percent(const std::optional<double> &yield)
{
    return yield ? QString::number(*yield * 100.0, 'f', 1) + u'%' : QStringLiteral("&ndash;");
}

// Read in UTC, as the column's heading says; in local time a day's midnight could print as the day
// before.
QString dayText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd"));
}

// Cells go in as markup, so callers escape them first. Tag and cell are filled in one pass, so a
// cell that itself holds %1 or %2 stays as it is.
QString row(const QStringList &cells, const char *tag = "td")
{
    QString html = QStringLiteral("<tr>");
    for (const QString &cell : cells)
        html += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), cell);
    return html + QStringLiteral("</tr>");
}

QString tableStart()
{
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
}

bool hasLimits(const MeasurementStatistics &m)
{
    return m.lower || m.upper;
}

} // namespace

LineReport::LineReport(LineFigures figures)
    : m_figures(std::move(figures))
{
}

// To be called before html(): until then the time is an invalid QDateTime, which prints as
// nothing, and the version and source are empty.
void LineReport::setOrigin(const QDateTime &generatedAt, const QString &applicationVersion, const QString &source)
{
    m_generatedAt = generatedAt;
    m_applicationVersion = applicationVersion;
    m_source = source;
}

QString LineReport::title() const
{
    const QString &station = m_figures.filter.station;
    return station.isEmpty() ? QStringLiteral("Line report") : QStringLiteral("Line report of station %1").arg(station);
}

QList<LineReport::Chart> LineReport::charts() const
{
    QList<Chart> charts;
    for (int k = 0; k < m_figures.kinds.size(); ++k) {
        const LineFigures::Kind &kind = m_figures.kinds[k];
        charts << Chart{Chart::Yield, k, -1};
        // Once one measurement of the kind has a limit on either side, those without are left out;
        // where none has, all are charted. Of three measurements with only the second limited, the
        // kind gets three charts: yield, histogram and control chart. With no limits at all it
        // gets seven.
        const bool anyLimits = std::any_of(kind.measurements.cbegin(), kind.measurements.cend(),
                                           [](const MeasurementFigures &m) { return hasLimits(m.figures); });
        for (int i = 0; i < kind.measurements.size(); ++i) {
            if (anyLimits && !hasLimits(kind.measurements[i].figures))
                continue;
            charts << Chart{Chart::Histogram, k, i} << Chart{Chart::Control, k, i};
        }
    }
    return charts;
}

QString LineReport::periodText() const
{
    const StatisticsFilter &f = m_figures.filter;
    if (f.sinceMs && f.untilMs)
        return QStringLiteral("from %1 until before %2 (UTC)")
            .arg(QDateTime::fromMSecsSinceEpoch(*f.sinceMs, QTimeZone::utc()).toString(Qt::ISODate),
                 QDateTime::fromMSecsSinceEpoch(*f.untilMs, QTimeZone::utc()).toString(Qt::ISODate));
    if (f.sinceMs)
        return QStringLiteral("since %1 (UTC)")
            .arg(QDateTime::fromMSecsSinceEpoch(*f.sinceMs, QTimeZone::utc()).toString(Qt::ISODate));
    if (f.untilMs)
        return QStringLiteral("until before %1 (UTC)")
            .arg(QDateTime::fromMSecsSinceEpoch(*f.untilMs, QTimeZone::utc()).toString(Qt::ISODate));
    return QStringLiteral("of any date");
}

QString LineReport::html(const QStringList &sources) const
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>").arg(esc(title()));
    html += QStringLiteral("<h1>%1</h1>").arg(esc(title()));
    html += QStringLiteral("<p>Made %1 by VerroLink %2 from %3: the records %4, %5 in all")
                .arg(m_generatedAt.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")),
                     esc(m_applicationVersion), esc(m_source), periodText())
                .arg(m_figures.records());
    // With a station in the filter the title already names it, so the list is left out.
    if (!m_figures.stations.isEmpty() && m_figures.filter.station.isEmpty())
        html += QStringLiteral(", from the stations %1").arg(esc(m_figures.stations.join(QStringLiteral(", "))));
    html += QStringLiteral(".</p>");

    html += QStringLiteral("<h2>Yield</h2>") + tableStart();
    html += row({QStringLiteral("Action"), QStringLiteral("Records"), QStringLiteral("Passed"), QStringLiteral("Failed"),
                 QStringLiteral("Aborted"), QStringLiteral("Done"), QStringLiteral("Yield")},
                "th");
    for (const LineFigures::Kind &kind : m_figures.kinds) {
        const KindStatistics &s = kind.statistics;
        html += row({esc(s.title()), QString::number(s.records), QString::number(s.pass), QString::number(s.fail),
                     QString::number(s.aborted), QString::number(s.done), percent(s.yield())});
    }
    html += QStringLiteral("</table>");
    // Counts pictures over the whole document, not per kind; kindHtml() takes it by reference and
    // moves it on.
    qsizetype next = 0;
    for (int k = 0; k < m_figures.kinds.size(); ++k)
        html += kindHtml(k, sources, next);
    return html + QStringLiteral("</body></html>");
}

QString LineReport::kindHtml(int k, const QStringList &sources, qsizetype &next) const
{
    const LineFigures::Kind &kind = m_figures.kinds[k];
    // Uses up one place per picture even when the sources have run out: the picture then gets an
    // empty address.
    const auto image = [&](const QString &alt) {
        const QString source = next < sources.size() ? sources[next] : QString();
        ++next;
        return QStringLiteral("<p><img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\"></p>")
            .arg(esc(source))
            .arg(ChartWidth)
            .arg(ChartHeight)
            .arg(esc(alt));
    };
    // Each kind after the first on a page of its own, so that no kind's
    // heading is left at the foot of a page without its chart.
    QString html = QStringLiteral("<h2%1>%2</h2>")
                       .arg(k > 0 ? QStringLiteral(" style=\"page-break-before: always\"") : QString(),
                            esc(kind.statistics.title()));
    html += image(QStringLiteral("Yield per day and station"));
    html += tableStart()
            + row({QStringLiteral("Day (UTC)"), QStringLiteral("Station"), QStringLiteral("Records"),
                   QStringLiteral("Passed"), QStringLiteral("Yield")},
                  "th");
    for (const DailyYield &day : kind.daily)
        html += row({dayText(day.dayMs), esc(day.station), QString::number(day.records), QString::number(day.pass),
                     percent(day.yield())});
    html += QStringLiteral("</table>");
    // The index stays in step here: for a kind without measurements charts() holds the yield chart
    // alone, and that was placed above.
    if (kind.measurements.isEmpty())
        return html;

    html += QStringLiteral("<h3>Measurements</h3>") + tableStart();
    html += row({QStringLiteral("Name"), QStringLiteral("Unit"), QStringLiteral("n"), QStringLiteral("Mean"),
                 QStringLiteral("Std. dev."), QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Lower"),
                 QStringLiteral("Upper"), QStringLiteral("Cpk")},
                "th");
    for (const MeasurementFigures &f : kind.measurements) {
        const MeasurementStatistics &m = f.figures;
        html += row({esc(m.key.name), esc(m.key.unit), QString::number(m.n), number(m.mean), optionalNumber(m.stddev),
                     number(m.min), number(m.max), optionalNumber(m.lower), optionalNumber(m.upper),
                     optionalNumber(m.cpk())});
    }
    html += QStringLiteral("</table>");
    // Walks charts() and not the measurements, so the rule about limits is kept in one place and
    // the sources match. The yield chart is passed over because its picture already stands above
    // the daily table.
    for (const Chart &chart : charts()) {
        if (chart.kind != k || chart.type == Chart::Yield)
            continue;
        const MeasurementStatistics &m = kind.measurements[chart.measurement].figures;
        html += image(chart.type == Chart::Histogram ? QStringLiteral("Histogram of %1").arg(m.key.name)
                                                     : QStringLiteral("Control chart of %1").arg(m.key.name));
    }
    return html;
}
