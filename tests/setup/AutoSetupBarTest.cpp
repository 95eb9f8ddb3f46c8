// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupBar.h"

#include <gtest/gtest.h>

namespace {

// Checks the arithmetic behind the auto setup bar through three static functions, each with its
// own table of cases: where the position line falls, whether it has moved far enough to be drawn
// again, and which colour it gets. The bar is 440 pixels wide. A linear position counts from the
// centre at 220, a rotary one from the left edge. No widget is created, so the cases do not depend
// on each other or on any order.
struct LineCase {
    const char *label;
    qint32 position;
    int span;
    bool isRotary;
    int expected;
};

class LineX : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineX, AcrossTheBar)
{
    const LineCase &c = GetParam();
    EXPECT_EQ(AutoSetupBar::lineX(c.position, c.span, c.isRotary), c.expected);
}

// The linear offset is position * 440 / span, cut toward zero before 220 is added. For -40 that is
// -0.98, which becomes 0 and gives 220; cutting the sum 219.02 instead would give 219. For 41 it
// is 1.002, so 221. Rotary has no centre offset: 8192 * 440 / 16384 = 220.
INSTANTIATE_TEST_SUITE_P(
    Positions, LineX,
    ::testing::Values(LineCase{"LinearZeroAtCentre", 0, 18000, false, 220},
                      LineCase{"LinearHalfSpanAtRightEdge", 9000, 18000, false, 440},
                      LineCase{"LinearMinusHalfSpanAtLeftEdge", -9000, 18000, false, 0},
                      LineCase{"LinearTruncatesTowardZeroRight", 41, 18000, false, 221},
                      LineCase{"LinearTruncatesTowardZeroLeft", -41, 18000, false, 219},
                      LineCase{"LinearJustUnderAPixelLeft", -40, 18000, false, 220},
                      LineCase{"FourCoilHalfSpan", 3600, 7200, false, 440},
                      LineCase{"RotaryZeroAtLeftEdge", 0, 16384, true, 0},
                      LineCase{"RotaryHalfTurnAtCentre", 8192, 16384, true, 220},
                      LineCase{"RotaryFullTurnAtRightEdge", 16384, 16384, true, 440}),
    [](const auto &info) { return std::string(info.param.label); });

struct RedrawCase {
    const char *label;
    int x, lastBarX;
    bool expected;
};

class NeedsRedraw : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(NeedsRedraw, OnlyBeyondTwoPixels)
{
    EXPECT_EQ(AutoSetupBar::needsRedraw(GetParam().x, GetParam().lastBarX), GetParam().expected);
}

// A move of exactly two pixels either way is still ignored; 97 or 103 against 100 is the first to
// count.
INSTANTIATE_TEST_SUITE_P(Moves, NeedsRedraw,
                         ::testing::Values(RedrawCase{"Still", 100, 100, false},
                                           RedrawCase{"TwoLeft", 100, 98, false},
                                           RedrawCase{"TwoRight", 100, 102, false},
                                           RedrawCase{"ThreeLeft", 100, 97, true},
                                           RedrawCase{"ThreeRight", 100, 103, true}),
                         [](const auto &info) { return std::string(info.param.label); });

struct ColourCase {
    const char *label;
    qint32 position;
    int expected;
};

class LineColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(LineColour, RedOutsideTheActivatorRange)
{
    // The four-coil model's activator range; blue and red as 24-bit values.
    EXPECT_EQ(AutoSetupBar::lineColour(GetParam().position, -3410, 3410), GetParam().expected);
}

// Both limits belong to the range. 255 is red, so red sits in the lowest byte and blue, 16711680
// or 0xFF0000, in the highest, the reverse of Qt's QRgb order.
INSTANTIATE_TEST_SUITE_P(Positions, LineColour,
                         ::testing::Values(ColourCase{"AtMaximum", 3410, 16711680},
                                           ColourCase{"AboveMaximum", 3411, 255},
                                           ColourCase{"AtMinimum", -3410, 16711680},
                                           ColourCase{"BelowMinimum", -3411, 255}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
