// SPDX-License-Identifier: GPL-3.0-or-later
// What the statistics charts draw, against values worked out by hand: the
// individuals chart's limits from the moving range, the histogram's steps,
// the yield lines by station, and the periods the view offers.
#include "ControlLimits.h"
#include "StatisticsChartData.h"
#include "StatisticsPeriod.h"

#include <gtest/gtest.h>

namespace {

QList<MeasurementPoint> points(std::initializer_list<double> values)
{
    QList<MeasurementPoint> list;
    qint64 ms = 0;
    for (double v : values)
        list << MeasurementPoint{ms += 1000, QStringLiteral("line-1"), v};
    return list;
}

struct LimitsCase {
    const char *name;
    QList<MeasurementPoint> values;
    std::optional<ControlLimits> expected;
};

class IndividualsLimits : public ::testing::TestWithParam<LimitsCase>
{
};

TEST_P(IndividualsLimits, ComeFromTheMeanAndTheAverageMovingRange)
{
    const std::optional<ControlLimits> limits = ControlLimits::individuals(GetParam().values);
    ASSERT_EQ(limits.has_value(), GetParam().expected.has_value());
    if (!limits)
        return;
    EXPECT_NEAR(limits->mean, GetParam().expected->mean, 1e-12);
    EXPECT_NEAR(limits->sigma, GetParam().expected->sigma, 1e-12);
    EXPECT_NEAR(limits->lower, GetParam().expected->lower, 1e-12);
    EXPECT_NEAR(limits->upper, GetParam().expected->upper, 1e-12);
}

// 10, 12, 11, 15: mean 12; moving ranges 2, 1, 4, average 7/3; sigma
// 7/3 / 1.128 = 2.068557; limits 12 ∓ 6.205674.
const double Sigma4 = 7.0 / 3.0 / 1.128;

INSTANTIATE_TEST_SUITE_P(
    Cases, IndividualsLimits,
    ::testing::Values(LimitsCase{"NoValue", {}, std::nullopt}, LimitsCase{"OneValue", points({5.0}), std::nullopt},
                      LimitsCase{"TwoValues", points({4.0, 6.0}),
                                 ControlLimits{5.0, 2.0 / 1.128, 5.0 - 6.0 / 1.128, 5.0 + 6.0 / 1.128}},
                      LimitsCase{"FourValues", points({10.0, 12.0, 11.0, 15.0}),
                                 ControlLimits{12.0, Sigma4, 12.0 - 3 * Sigma4, 12.0 + 3 * Sigma4}},
                      LimitsCase{"AllTheSame", points({3.0, 3.0, 3.0}), ControlLimits{3.0, 0.0, 3.0, 3.0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ControlChartData, NumbersTheValuesAndMarksThoseOutsideTheLimits)
{
    MeasurementFigures f;
    f.series = points({10.0, 10.5, 9.5, 10.0, 10.2, 9.8, 10.1, 30.0});
    f.control = ControlLimits::individuals(f.series);
    ASSERT_TRUE(f.control);
    const QList<QPointF> numbered = StatisticsChartData::numbered(f.series);
    ASSERT_EQ(numbered.size(), 8);
    EXPECT_EQ(numbered.first(), QPointF(1.0, 10.0));
    EXPECT_EQ(numbered.last(), QPointF(8.0, 30.0));
    EXPECT_EQ(StatisticsChartData::outside(f), QList<QPointF>{QPointF(8.0, 30.0)});

    f.control.reset();
    EXPECT_TRUE(StatisticsChartData::outside(f).isEmpty());
}

TEST(HistogramData, OutlineStepsUpAndDownAtTheBinEdges)
{
    Histogram h;
    h.start = 0.5;
    h.width = 2.0;
    h.counts = {3, 0, 1};
    const QList<QPointF> expected{{0.5, 0}, {0.5, 3}, {2.5, 3}, {2.5, 0}, {4.5, 0}, {4.5, 1}, {6.5, 1}, {6.5, 0}};
    EXPECT_EQ(StatisticsChartData::histogramOutline(h), expected);
    EXPECT_TRUE(StatisticsChartData::histogramOutline(Histogram{0.0, 1.0, {}}).isEmpty());
}

TEST(HistogramData, ValueRangeTakesTheLimitsIn)
{
    MeasurementFigures f;
    f.histogram = Histogram{4.0, 1.0, {1, 1}};
    const auto bins = StatisticsChartData::valueRange(f);
    EXPECT_DOUBLE_EQ(bins.first, 4.0 - 0.1);
    EXPECT_DOUBLE_EQ(bins.second, 6.0 + 0.1);

    f.figures.lower = 1.0;
    f.figures.upper = 12.0;
    const auto withLimits = StatisticsChartData::valueRange(f);
    EXPECT_DOUBLE_EQ(withLimits.first, 1.0 - 0.55);
    EXPECT_DOUBLE_EQ(withLimits.second, 12.0 + 0.55);

    MeasurementFigures upperOnly;
    upperOnly.histogram = Histogram{0.0, 0.5, {2}};
    upperOnly.figures.upper = 1.0;
    const auto oneLimit = StatisticsChartData::valueRange(upperOnly);
    EXPECT_DOUBLE_EQ(oneLimit.first, -0.05);
    EXPECT_DOUBLE_EQ(oneLimit.second, 1.05);
}

TEST(YieldData, OneLinePerStationInPerCentWithoutUnjudgedDays)
{
    const qint64 day = DailyYield::DayMs;
    const QList<DailyYield> days{{10 * day, QStringLiteral("line-1"), 4, 3, 0},
                                 {10 * day, QStringLiteral("line-2"), 2, 0, 0},
                                 {11 * day, QStringLiteral("line-1"), 2, 0, 2},
                                 {12 * day, QStringLiteral("line-1"), 5, 2, 1}};
    const QMap<QString, QList<QPointF>> lines = StatisticsChartData::yieldByStation(days);
    ASSERT_EQ(lines.keys(), (QStringList{QStringLiteral("line-1"), QStringLiteral("line-2")}));
    // The day of line-1 where nothing was judged has no yield; on a day
    // with judged records the done ones count among all (2 of 5).
    EXPECT_EQ(lines[QStringLiteral("line-1")],
              (QList<QPointF>{{double(10 * day), 75.0}, {double(12 * day), 40.0}}));
    EXPECT_EQ(lines[QStringLiteral("line-2")], QList<QPointF>{QPointF(double(10 * day), 0.0)});
}

struct PeriodCase {
    const char *name;
    int days;
    qint64 nowMs;
    std::optional<qint64> since;
};

class Periods : public ::testing::TestWithParam<PeriodCase>
{
};

TEST_P(Periods, StartAtTheFirstWholeDay)
{
    EXPECT_EQ((StatisticsPeriod{QString(), GetParam().days}.sinceMs(GetParam().nowMs)), GetParam().since);
}

const qint64 Day = DailyYield::DayMs;

INSTANTIATE_TEST_SUITE_P(Cases, Periods,
                         ::testing::Values(PeriodCase{"TodayOnly", 1, 20 * Day + 5000, 20 * Day},
                                           PeriodCase{"WeekFromMidday", 7, 20 * Day + Day / 2, 14 * Day},
                                           PeriodCase{"WeekAtMidnight", 7, 20 * Day, 14 * Day},
                                           PeriodCase{"Everything", 0, 20 * Day, std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Periods, TheViewOffersAWeekFirstAndEverythingLast)
{
    const QList<StatisticsPeriod> choices = StatisticsPeriod::choices();
    ASSERT_GE(choices.size(), 2);
    EXPECT_EQ(choices.first().title, QStringLiteral("Last 7 days"));
    EXPECT_EQ(choices.last().days, 0);
}

} // namespace
