// SPDX-License-Identifier: GPL-3.0-or-later
#include "HealthRules.h"

#include <gtest/gtest.h>

namespace {

// Pins the thresholds of the HealthRules functions with tables of readings placed on and just
// beside each limit. Four parameterized suites cover the sensor fault, the activator range, the
// temperature text and the strength percentage. The two text suites share one row type, and every
// row's label supplies its test name. The functions are called directly with plain integers, so no
// sensor or session is involved.
struct FaultCase {
    const char *label;
    qint32 coilA, coilB, baseline;
    bool expected;
};

class SensorFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SensorFault, FromCoilsAndBaseline)
{
    const FaultCase &c = GetParam();
    EXPECT_EQ(HealthRules::sensorFault(c.coilA, c.coilB, c.baseline), c.expected);
}

// A coil faults only above 1750, so 1750 on both passes and 1751 on either fails. The second rule
// needs two things together: a baseline of 255 or less and a coil reading zero. Baseline 256 with
// a zero coil is no fault, nor is baseline 100 with both coils at 500.
INSTANTIATE_TEST_SUITE_P(Readings, SensorFault,
                         ::testing::Values(FaultCase{"CoilAAbove1750", 1751, 100, 300, true},
                                           FaultCase{"CoilBAbove1750", 100, 1751, 300, true},
                                           FaultCase{"BothCoilsAt1750", 1750, 1750, 300, false},
                                           FaultCase{"Baseline255CoilBZero", 500, 0, 255, true},
                                           FaultCase{"Baseline256CoilBZero", 500, 0, 256, false},
                                           FaultCase{"Baseline255CoilAZero", 0, 500, 255, true},
                                           FaultCase{"LowBaselineBothCoilsReading", 500, 500, 100, false}),
                         [](const auto &info) { return std::string(info.param.label); });

struct RangeCase {
    const char *label;
    qint32 position, signalSum;
    bool expected;
};

class ActivatorInRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ActivatorInRange, WithinTheModelsRangeAndStrongEnough)
{
    const RangeCase &c = GetParam();
    // The two-coil models' activator range.
    EXPECT_EQ(HealthRules::activatorInRange(c.position, c.signalSum, -7630, 7630), c.expected);
}

// Both ends of the range are inclusive: 7630 and -7630 pass, one count further out fails. The
// signal sum must be at least 100, so position 0 with a sum of 99 is refused although it lies
// mid-range.
INSTANTIATE_TEST_SUITE_P(Readings, ActivatorInRange,
                         ::testing::Values(RangeCase{"WeakSignalInsideRange", 0, 99, false},
                                           RangeCase{"SignalOf100AtMaximum", 7630, 100, true},
                                           RangeCase{"AtMinimum", -7630, 500, true},
                                           RangeCase{"AboveMaximum", 7631, 500, false},
                                           RangeCase{"BelowMinimum", -7631, 500, false}),
                         [](const auto &info) { return std::string(info.param.label); });

struct TextCase {
    const char *label;
    qint32 value;
    const char *expected;
};

class TemperatureText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TemperatureText, WholeDegreesOrEmpty)
{
    EXPECT_EQ(HealthRules::temperatureText(GetParam().value), QString::fromLatin1(GetParam().expected));
}

// A higher code means a colder sensor: code 0 reads 190 degrees and code 645 reads -39. One code
// further, at 646, the text is empty instead of a number, so callers must expect an empty string.
// Code 536 also guards against a "-0" text for a value just under zero.
INSTANTIATE_TEST_SUITE_P(Codes, TemperatureText,
                         ::testing::Values(TextCase{"Code534IsZero", 534, "0 deg C"},
                                           TextCase{"Code500RoundsUpTo12", 500, "12 deg C"},
                                           TextCase{"Code700BelowMinus40IsEmpty", 700, ""},
                                           TextCase{"Code536AboveMinusOneShowsZero", 536, "0 deg C"},
                                           TextCase{"Code537RoundsDownToMinusOne", 537, "-1 deg C"},
                                           TextCase{"Code645LowestShown", 645, "-39 deg C"},
                                           TextCase{"Code646JustBelowMinus40IsEmpty", 646, ""},
                                           TextCase{"Code0Hot", 0, "190 deg C"}),
                         [](const auto &info) { return std::string(info.param.label); });

class StrengthPercentText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StrengthPercentText, NearestWholePercent)
{
    EXPECT_EQ(HealthRules::strengthPercentText(GetParam().value), QString::fromLatin1(GetParam().expected));
}

// The percentage is the strength divided by 15, rounded to the nearest whole: 22 / 15 is 1.47 and
// gives 1%, 23 / 15 is 1.53 and gives 2%. Negative values round by magnitude, so -8 / 15, or
// -0.53, becomes -1%, while -7 gives 0% with no sign. The two extreme readings check that the
// rounding does not overflow 32 bits. The smallest is written as a subtraction because 2147483648
// does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Strengths, StrengthPercentText,
                         ::testing::Values(TextCase{"Strength1500", 1500, "100%"},
                                           TextCase{"Strength1499RoundsUp", 1499, "100%"},
                                           TextCase{"Zero", 0, "0%"}, TextCase{"Strength22RoundsDown", 22, "1%"},
                                           TextCase{"Strength23RoundsUp", 23, "2%"},
                                           TextCase{"ThousandsUngrouped", 15000, "1000%"},
                                           TextCase{"MinusSevenIsZeroWithoutASign", -7, "0%"},
                                           TextCase{"MinusEightRoundsAwayFromZero", -8, "-1%"},
                                           TextCase{"Minus22RoundsTowardZero", -22, "-1%"},
                                           TextCase{"LargestReading", 2147483647, "143165576%"},
                                           TextCase{"SmallestReading", -2147483647 - 1, "-143165577%"}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
