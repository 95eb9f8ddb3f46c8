// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic behind the statistics, without a database: Cpk, the
// yield with actions that judge nothing, the sums' cancellation check and
// the histogram's bins.
#include "Histogram.h"
#include "KindStatistics.h"
#include "ShiftedSums.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct CpkCase {
    const char *name;
    double mean;
    std::optional<double> stddev;
    std::optional<double> lower;
    std::optional<double> upper;
    std::optional<double> cpk;
};

class CpkFigures : public ::testing::TestWithParam<CpkCase>
{
};

TEST_P(CpkFigures, IsTheNearerLimitsDistanceInThreeSigmas)
{
    const CpkCase &c = GetParam();
    const std::optional<double> cpk = MeasurementStatistics::cpk(c.mean, c.stddev, c.lower, c.upper);
    ASSERT_EQ(cpk.has_value(), c.cpk.has_value());
    if (cpk)
        EXPECT_DOUBLE_EQ(*cpk, *c.cpk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CpkFigures,
    ::testing::Values(CpkCase{"Centred", 6.5, 1.0, 1.0, 12.0, 5.5 / 3.0},
                      CpkCase{"NearTheUpperLimit", 11.0, 0.5, 1.0, 12.0, 1.0 / 1.5},
                      CpkCase{"OutsideIsNegative", 13.0, 1.0, 1.0, 12.0, -1.0 / 3.0},
                      CpkCase{"LowerLimitOnly", 5.0, 1.0, 1.0, std::nullopt, std::nullopt},
                      CpkCase{"UpperLimitOnly", 5.0, 1.0, std::nullopt, 12.0, std::nullopt},
                      CpkCase{"NoSpread", 5.0, 0.0, 1.0, 12.0, std::nullopt},
                      CpkCase{"OneValue", 5.0, std::nullopt, 1.0, 12.0, std::nullopt}),
    [](const ::testing::TestParamInfo<CpkCase> &info) { return std::string(info.param.name); });

struct YieldCase {
    const char *name;
    qint64 records, pass, done;
    std::optional<double> yield;
};

class YieldFigures : public ::testing::TestWithParam<YieldCase>
{
};

TEST_P(YieldFigures, IsPassedOfAllRecordsAndNoneWhenNothingWasJudged)
{
    const YieldCase &c = GetParam();
    EXPECT_EQ(KindStatistics::yield(c.pass, c.records, c.done), c.yield);
}

INSTANTIATE_TEST_SUITE_P(Cases, YieldFigures,
                         ::testing::Values(YieldCase{"AllPassed", 4, 4, 0, 1.0}, YieldCase{"HalfPassed", 4, 2, 0, 0.5},
                                           YieldCase{"AllDone", 3, 0, 3, std::nullopt},
                                           YieldCase{"SomeDone", 4, 2, 2, 0.5}, YieldCase{"NoRecord", 0, 0, 0, std::nullopt}),
                         [](const ::testing::TestParamInfo<YieldCase> &info) { return std::string(info.param.name); });

TEST(ShiftedSumsFigures, PlainSumsOfLargeValuesAskForAnExactPass)
{
    // 10 ± 1: the plain sums hold the spread well.
    ShiftedSums small{2, 0.0, 9.0 + 11.0, 9.0 * 9.0 + 11.0 * 11.0};
    EXPECT_FALSE(small.needsExactPass());
    EXPECT_DOUBLE_EQ(*small.sampleVariance(), 2.0);
    // 1e9 ± 0.001 from zero: they do not.
    const double a = 1e9 - 1.0 / 1024, b = 1e9 + 1.0 / 1024;
    EXPECT_TRUE((ShiftedSums{2, 0.0, a + b, a * a + b * b}).needsExactPass());
    // The same values as deviations from their mean: exact.
    const ShiftedSums shifted{2, 1e9, -1.0 / 1024 + 1.0 / 1024, 2.0 / (1024.0 * 1024.0)};
    EXPECT_FALSE(shifted.needsExactPass());
    EXPECT_EQ(shifted.mean(), 1e9);
    EXPECT_DOUBLE_EQ(*shifted.sampleVariance(), 2.0 / (1024.0 * 1024.0));
    EXPECT_EQ((ShiftedSums{1, 0.0, 5.0, 25.0}).sampleVariance(), std::nullopt);
}

struct BinsCase {
    const char *name;
    qint64 n;
    double min, max;
    bool wholeNumbers;
    double start, width;
    int bins;
};

class HistogramBins : public ::testing::TestWithParam<BinsCase>
{
};

TEST_P(HistogramBins, CoverTheRange)
{
    const BinsCase &c = GetParam();
    MeasurementStatistics figures;
    figures.n = c.n;
    figures.min = c.min;
    figures.max = c.max;
    figures.wholeNumbers = c.wholeNumbers;
    const Histogram h = Histogram::binsFor(figures);
    EXPECT_DOUBLE_EQ(h.start, c.start);
    EXPECT_DOUBLE_EQ(h.width, c.width);
    EXPECT_EQ(h.binCount(), c.bins);
    EXPECT_EQ(h.binOf(c.min), 0);
    EXPECT_EQ(h.binOf(c.max), c.bins - 1) << "the largest value is in the last bin";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistogramBins,
    ::testing::Values(BinsCase{"CountsBinByOne", 100, 2, 8, true, 1.5, 1.0, 7},
                      BinsCase{"ManyCountsBinBySqrtN", 100, 0, 255, true, 0.0, 25.5, 10},
                      BinsCase{"FractionsBinBySqrtN", 9, 0.25, 0.55, false, 0.25, 0.1, 3},
                      BinsCase{"AtMostFortyBins", 1000000, 0.0, 1.0, false, 0.0, 1.0 / 40, 40},
                      BinsCase{"OneValue", 1, 5.0, 5.0, true, 4.5, 1.0, 1}),
    [](const ::testing::TestParamInfo<BinsCase> &info) { return std::string(info.param.name); });

} // namespace
