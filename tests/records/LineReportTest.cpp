// SPDX-License-Identifier: GPL-3.0-or-later
// The line report's document: which charts it shows for which kind, that
// each chart's picture goes where the document names it, and that the
// records' own texts are escaped.
#include "LineReport.h"

#include <gtest/gtest.h>

namespace {

// Builds small line figures by hand and checks the report made from them, first as a list of
// charts and then as HTML. The helpers fill in just enough: a measurement's limits decide whether
// it is charted, and a kind's pass and fail counts give it a yield. The picture names given to
// html() are matched to the charts by their order, so the two must agree.
MeasurementFigures measurement(const char *name, std::optional<double> lower, std::optional<double> upper)
{
    MeasurementFigures f;
    f.figures.key = {QStringLiteral("calibration"), QLatin1String(name), QStringLiteral("counts")};
    f.figures.n = 2;
    f.figures.mean = 5.0;
    f.figures.lower = lower;
    f.figures.upper = upper;
    return f;
}

// One pass and one fail, so that a kind has judged records and therefore a yield unless a test
// clears them.
LineFigures::Kind kind(const char *name, QList<MeasurementFigures> measurements)
{
    LineFigures::Kind k;
    k.statistics.kind = QLatin1String(name);
    k.statistics.records = 2;
    k.statistics.pass = 1;
    k.statistics.fail = 1;
    k.measurements = std::move(measurements);
    return k;
}

using Chart = LineReport::Chart;

// Writes each chart as type:kind:measurement, the last two being indexes into the figures. A yield
// belongs to no measurement and has -1 there.
QString describe(const QList<Chart> &charts)
{
    QStringList parts;
    for (const Chart &c : charts)
        parts << QStringLiteral("%1:%2:%3").arg(QLatin1String(c.type == Chart::Yield       ? "yield"
                                                               : c.type == Chart::Histogram ? "histogram"
                                                                                            : "control"))
                     .arg(c.kind)
                     .arg(c.measurement);
    return parts.join(u' ');
}

TEST(LineReport, ChartsTheMeasurementsWithLimitsOrEveryOneWhereNoneHas)
{
    LineFigures figures;
    figures.kinds << kind("calibration", {measurement("Sample 1", {}, {}), measurement("Average error", 1.0, 12.0),
                                          measurement("RMS noise", {}, 1.0)})
                  << kind("identification", {}) << kind("environmental", {measurement("Temperature", {}, {})});
    const LineReport report(figures);
    // In kind 0 two measurements have limits, so "Sample 1" at index 0 is left out; a single limit
    // is enough, as index 2 shows. Kind 1 has no measurements and gets its yield alone. In kind 2
    // none has limits, so its one measurement is charted after all.
    EXPECT_EQ(describe(report.charts()), QStringLiteral("yield:0:-1 histogram:0:1 control:0:1 histogram:0:2 control:0:2 "
                                                        "yield:1:-1 yield:2:-1 histogram:2:0 control:2:0"));
}

TEST(LineReport, PlacesEachPictureWhereItsChartBelongsAndEscapesTheRecordsTexts)
{
    LineFigures figures;
    figures.filter.station = QStringLiteral("<line&1>");
    figures.stations = {QStringLiteral("<line&1>")};
    LineFigures::Kind k = kind("calibration", {measurement("Average <error>", 1.0, 12.0)});
    // Day 0 appears in the table as 1970-01-01, and 1 passed of 2 as 50.0%.
    k.daily << DailyYield{0, QStringLiteral("<line&1>"), 2, 1, 0};
    figures.kinds << k;
    LineReport report(figures);
    report.setOrigin(QDateTime(QDate(2025, 3, 6), QTime(12, 0), Qt::UTC), QStringLiteral("1.2.3"),
                     QStringLiteral("sqlite:/tmp/r.sqlite"));
    // Three names for the three charts of this kind, in the order yield, histogram, control.
    const QString html = report.html({QStringLiteral("one.png"), QStringLiteral("two.png"), QStringLiteral("three.png")});

    EXPECT_TRUE(html.contains(QStringLiteral("<h1>Line report of station &lt;line&amp;1&gt;</h1>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<line&1>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<error>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Made 2025-03-06 12:00 UTC by VerroLink 1.2.3")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>1970-01-01</td><td>&lt;line&amp;1&gt;</td><td>2</td><td>1</td><td>50.0%</td>")));
    const qsizetype one = html.indexOf(QStringLiteral("src=\"one.png\""));
    const qsizetype two = html.indexOf(QStringLiteral("src=\"two.png\""));
    const qsizetype three = html.indexOf(QStringLiteral("src=\"three.png\""));
    const qsizetype measurements = html.indexOf(QStringLiteral("<h3>Measurements</h3>"));
    // indexOf() gives -1 for a missing text. With the first position at 0 or above, the rising
    // order checked below also proves that the other three were found.
    ASSERT_GE(one, 0);
    EXPECT_LT(one, measurements) << "the yield comes before the measurements";
    EXPECT_LT(measurements, two);
    EXPECT_LT(two, three);
}

TEST(LineReport, AKindWithoutJudgedRecordsHasNoYield)
{
    LineFigures figures;
    LineFigures::Kind k = kind("identification", {});
    k.statistics.pass = 0;
    k.statistics.fail = 0;
    // Both records are done but neither passed nor failed. A yield would divide by zero here, so
    // the cell shows a dash instead of a percentage.
    k.statistics.done = 2;
    figures.kinds << k;
    // No picture names are given, as this kind has neither a yield nor measurements to chart.
    const QString html = LineReport(figures).html({});
    EXPECT_TRUE(html.contains(QStringLiteral("<td>2</td><td>0</td><td>0</td><td>0</td><td>2</td><td>&ndash;</td>")))
        << html.toStdString();
}

} // namespace
