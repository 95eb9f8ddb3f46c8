// SPDX-License-Identifier: GPL-3.0-or-later
#include "RotaryRewrite.h"
#include "RotaryWrites.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Checks the writes planned for a rotary sensor from the range, shift and output limit entries.
// The helper functions build a RotaryEntries value, and each RewriteCase pairs one with the writes
// and the range text that RotaryRewrite::plan must return. The parameterized test compares both
// results separately, because a plan can correct the shown range and still write nothing.
constexpr UpDownState DegreesRange{360, 10, 360};
constexpr UpDownState DegreesShift{0, 0, 360};
constexpr UpDownState CountRange{4096, 4096, 16384};
constexpr UpDownState CountShift{0, 0, 16384};
// The negative lower bound lets a start of -10 reach the plan as entered.
constexpr UpDownState UnsetShift{0, -8192, 8191};
// A lower bound of 0 lets a zero range through, which the bound of 10 in DegreesRange would not.
constexpr UpDownState OpenRange{0, 0, 360};
constexpr UpDownState OpenCountRange{4096, 0, 16384};

RotaryEntries percentEntries(const char *range, const char *shift, int top = 100, int bottom = 0)
{
    RotaryEntries e;
    e.rangeText = QString::fromLatin1(range);
    e.range = DegreesRange;
    e.shiftText = QString::fromLatin1(shift);
    e.shift = DegreesShift;
    e.pwmOutput = true;
    e.topPercent = top;
    e.bottomPercent = bottom;
    return e;
}

// The 100 and 0 percent inherited from percentEntries stay set, but pwmOutput is false, so the
// volts texts decide the limits.
RotaryEntries voltsEntries(const char *top, const char *bottom)
{
    RotaryEntries e = percentEntries("360", "0");
    e.pwmOutput = false;
    e.topVoltsText = QString::fromLatin1(top);
    e.bottomVoltsText = QString::fromLatin1(bottom);
    // 4.20 / 0.004105571848 is a hair under 1023, and the VoltsLimits row expects 1023, so cutting
    // off the fraction would fail it.
    e.voltsPerCount = 0.004105571848;
    return e;
}

RotaryEntries withBounds(RotaryEntries e, UpDownState range, UpDownState shift, bool outputAsCount)
{
    e.range = range;
    e.shift = shift;
    e.outputAsCount = outputAsCount;
    return e;
}

struct RewriteCase {
    const char *name;
    RotaryEntries entries;
    // An empty list stands for entries that must send nothing at all.
    QList<ParameterWrite> expected;
    const char *shownRange; ///< nullptr: the range entry keeps its text
};

class RotaryRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RotaryRewriteTest, PlansFiveWritesOrNone)
{
    const RewriteCase &c = GetParam();
    const RotaryRewritePlan plan = RotaryRewrite::plan(c.entries);
    EXPECT_EQ(plan.writes, c.expected);
    if (c.shownRange)
        EXPECT_EQ(plan.shownRangeText, QString::fromLatin1(c.shownRange));
    else
        EXPECT_FALSE(plan.shownRangeText.has_value());
}

// In the rows with writes, the first number is four times the output span times the turns per
// range: 4 * 1024 * 360 / 180 = 8192, or 4 * 512 = 2048 at half output. Counts of 8192 and 4096
// out of 16384 equal 180 and 90 degrees, hence the same writes. A start of -10 becomes 350
// degrees, and 350 * 16384 / 360 = 15928.9 is cut to 15928.
INSTANTIATE_TEST_SUITE_P(
    Entries, RotaryRewriteTest,
    ::testing::Values(
        RewriteCase{"FullTurn", percentEntries("360", "0"), rotaryWrites(4096, 0, 1024, 0, 0), nullptr},
        RewriteCase{"HalfTurnStartingAt90", percentEntries("180", "90"), rotaryWrites(8192, 16384, 1024, 0, 0), nullptr},
        RewriteCase{"CountsShownAsCounts",
                    withBounds(percentEntries("8192", "4096"), CountRange, CountShift, true),
                    rotaryWrites(8192, 16384, 1024, 0, 0), nullptr},
        RewriteCase{"RangeAboveBoundClamped", percentEntries("400", "0"), rotaryWrites(4096, 0, 1024, 0, 0), "360"},
        RewriteCase{"HalfOutputSpanOffsetsVee", percentEntries("360", "0", 50, 0), rotaryWrites(2048, 0, 512, 0, -255),
                    nullptr},
        RewriteCase{"VoltsLimits", voltsEntries("4.20", "0.00"), rotaryWrites(4092, 0, 1023, 0, 0), nullptr},
        RewriteCase{"NegativeStartTakenOneTurnOn",
                    withBounds(percentEntries("360", "-10"), DegreesRange, UnsetShift, false),
                    rotaryWrites(4096, 15928, 1024, 0, 0), nullptr},
        RewriteCase{"LettersInShiftSendNothing", percentEntries("360", "abc"), {}, nullptr},
        RewriteCase{"LettersInRangeSendNothing", percentEntries("abc", "0"), {}, nullptr},
        RewriteCase{"ClampShownEvenWhenShiftFails", percentEntries("400", "x"), {}, "360"},
        RewriteCase{"IncompleteTopVoltsSendNothing", voltsEntries("4._0", "0.00"), {}, nullptr},
        RewriteCase{"EmptyBottomVoltsSendNothing", voltsEntries("4.20", ""), {}, nullptr},
        RewriteCase{"ZeroSpanSendsNothing", withBounds(percentEntries("0", "0"), OpenRange, DegreesShift, false),
                    {}, nullptr},
        RewriteCase{"ZeroRangeCountSendsNothing",
                    withBounds(percentEntries("0", "0"), OpenCountRange, CountShift, true), {}, nullptr}),
    [](const ::testing::TestParamInfo<RewriteCase> &info) { return std::string(info.param.name); });

} // namespace
