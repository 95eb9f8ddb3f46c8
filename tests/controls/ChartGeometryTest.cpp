// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks the integer arithmetic behind a scrolling chart: rounding a value up to a granule,
// scaling values to pixel heights, and placing the zero line, the bands and the grid lines. Two
// parameterized tests take their rows from RoundUpCase and HeightCase, and plain tests cover the
// rest. The functions are called directly with numbers, so no widget is created.
struct RoundUpCase {
    const char *label;
    int value;
    int granule;
    int expected;
};

class ChartRoundUp : public ::testing::TestWithParam<RoundUpCase>
{
};

TEST_P(ChartRoundUp, RaisesToTheGranule)
{
    const RoundUpCase &c = GetParam();
    EXPECT_EQ(ChartGeometry::roundUp(c.value, c.granule), c.expected);
}

// The next multiple of 100 above INT_MAX - 5 would be 2147483700, which an int cannot hold, so the
// result stops at INT_MAX. A granule of 0 must not be divided by.
INSTANTIATE_TEST_SUITE_P(Values, ChartRoundUp,
                         ::testing::Values(RoundUpCase{"Raised", 250, 100, 300},
                                           RoundUpCase{"AlreadyAMultiple", 300, 100, 300},
                                           RoundUpCase{"RaisedPastHundreds", 1234, 100, 1300},
                                           RoundUpCase{"GranuleZeroKeepsValue", 250, 0, 250},
                                           RoundUpCase{"HeldWithinTheIntegerRange", INT_MAX - 5, 100, INT_MAX}),
                         [](const auto &info) { return std::string(info.param.label); });

struct HeightCase {
    const char *label;
    int span;
    double value;
    double fullScale;
    int expected;
};

class ChartPixelHeight : public ::testing::TestWithParam<HeightCase>
{
};

TEST_P(ChartPixelHeight, TruncatesTowardsZero)
{
    const HeightCase &c = GetParam();
    EXPECT_EQ(ChartGeometry::pixelHeight(c.span, c.value, c.fullScale), c.expected);
}

// 225 * 200 / 400 is 112.5 and gives 112; the negative twin gives -112, where rounding down would
// give -113. A zero full scale yields FarOutside, except for a zero value.
INSTANTIATE_TEST_SUITE_P(
    Values, ChartPixelHeight,
    ::testing::Values(HeightCase{"HalfOfOddSpan", 225, 200, 400, 112},
                      HeightCase{"NegativeTruncatesUp", 225, -200, 400, -112},
                      HeightCase{"FullScale", 217, 2500, 2500, 217},
                      HeightCase{"ZeroScaleHeldFarOutside", 217, 5, 0, ChartGeometry::FarOutside},
                      HeightCase{"ZeroOverZeroIsZero", 217, 0, 0, 0},
                      HeightCase{"HugeValueHeldFarOutside", 500, -2147483647.0, 1, -ChartGeometry::FarOutside}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(ChartGeometry, ZeroOffsetIsHalfTheHeightOrOne)
{
    EXPECT_EQ(ChartGeometry::zeroOffset(225, true), 112);
    EXPECT_EQ(ChartGeometry::zeroOffset(217, false), 1);
}

TEST(ChartGeometry, BandsGrowFromTheLeftUntilTheTraceIsFull)
{
    // 377 wide, 5 a step: 75 bands, right edge 376.
    EXPECT_EQ(ChartGeometry::bandRight(false, 376, 5, 75, 1), 6);
    // The edge starts at 1 and moves 5 per band: 1 + 2 * 5 = 11, and 1 + 75 * 5 = 376.
    EXPECT_EQ(ChartGeometry::bandRight(false, 376, 5, 75, 2), 11);
    EXPECT_EQ(ChartGeometry::bandRight(false, 376, 5, 75, 75), 376);
    // Once the trace is full the edge stays at 376, whatever the band count.
    EXPECT_EQ(ChartGeometry::bandRight(true, 376, 5, 75, 99), 376);
}

TEST(ChartGeometry, FirstGridLineKeepsThePhase)
{
    // A new 800-wide chart has lines at 14, 29, ... 794; the next is due at
    // 809 = right (799) + phase (10).
    EXPECT_EQ(ChartGeometry::firstGridX(799, 10, 15), 14);
    // 376 - 3 = 373 is the next line due; stepping back 24 times by 15 gives 13.
    EXPECT_EQ(ChartGeometry::firstGridX(376, -3, 15), 13);
}

} // namespace
