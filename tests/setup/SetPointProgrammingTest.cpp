// SPDX-License-Identifier: GPL-3.0-or-later
#include "RotaryWrites.h"
#include "SetPointProgramming.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace SetPointProgramming;

// Checks the arithmetic behind programming a sensor directly, without a window or a port. Linear
// travel becomes a range and a shift, two switching points become a pair of commands, and rotary
// travel becomes a span, a start and a list of parameter writes. For the linear and switching
// cases the same input goes to the function that builds the commands and to the one that explains
// a refusal, so the two must agree: commands come with an empty problem text, and a problem text
// comes with no commands.
constexpr int Coarse = 1024;
// Sixteen times the coarse span, which divides the range by sixteen: the same travel gives 6553
// with Coarse and 409 with Fine.
constexpr int Fine = 16384;

// Fills LinearTravel by position, so the arguments must keep the order of its members; all are
// integers and a swap would still compile.
LinearTravel travel(qint32 min, qint32 max, qint32 top, qint32 bottom, qint32 offset, int countSpan)
{
    return {min, max, top, bottom, offset, countSpan};
}

struct LinearCase {
    const char *label;
    LinearTravel travel;
    // Empty when the range falls outside 1 to 65535. A range that fits with a shift that does not
    // still yields both numbers here, although nothing may be written.
    std::optional<LinearRangeShift> expected;
    // Range first, then shift, or neither: one without the other would leave the sensor with
    // halves of two different settings.
    QStringList commands;
    /// Why nothing is written, as the user is told; empty when written.
    QString problem;
};

std::ostream &operator<<(std::ostream &os, const LinearCase &c)
{
    return os << c.label;
}

class LinearSetPoints : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearSetPoints, GiveRangeAndShiftOrNothingAndWhy)
{
    const LinearCase &c = GetParam();
    // The range is cut to a whole number before the shift is worked out from it. For 8000 counts
    // of travel and one count of output, 65536 / 8000 is cut to 8, so a bottom limit of 100 lies
    // 100 * 65536 / 8 = 819200 counts away, and the shift is 32768 + 4000 + 819200 = 855968.
    EXPECT_EQ(linearRangeShift(c.travel), c.expected);
    EXPECT_EQ(linearCommands(c.travel), c.commands);
    // The advice depends on how the range fails. 800 * 65536 / 500 = 104857 is too large, so the
    // travel is too short; 65536 / 8000 / 16 is cut to 0 in the fine model, so the travel is too
    // long. Limits that are equal or reversed, and set points in the wrong order, have texts of
    // their own. Equal set points are reported without a range, since the division would be by
    // zero.
    EXPECT_EQ(travelProblem(c.travel), c.problem);
}

const QString FourDigits = QStringLiteral(", and the sensor takes four hexadecimal digits, 0 to 65535.");
const QString RangeLimits = QStringLiteral(", and the sensor takes a range of 1 to 65535. ");
const QString TooShort = QStringLiteral("The captured travel is too short for the output limits.");
const QString LimitsReversed = QStringLiteral("The top output limit must lie above the bottom output limit.");

// CoarseModel traced: the range is 800 * 65536 / 8000 = 6553.6, cut to 6553 (1999 in hexadecimal).
// The shift is 32768 + 4000 + 100 * 65536 / 6553 = 37768 (9388). An offset of 200 lies above the
// bottom limit of 100, so the last term becomes -1000 and the shift 35768. The pairs around 65535
// fix the bounds exactly: a shift of 65535 is written and 65536 is not, a shift of 0 is written,
// and a range of 65536 is refused.
INSTANTIATE_TEST_SUITE_P(
    Travels, LinearSetPoints,
    ::testing::Values(
        LinearCase{"CoarseModel", travel(-4000, 4000, 900, 100, 0, Coarse), LinearRangeShift{6553, 37768},
                   {"CalR1999", "CalS9388"}, {}},
        LinearCase{"FineModel", travel(-4000, 4000, 900, 100, 0, Fine), LinearRangeShift{409, 37769},
                   {"CalR0199", "CalS9389"}, {}},
        LinearCase{"OffsetBelowBottom", travel(-4000, 4000, 900, 100, 50, Coarse), LinearRangeShift{6553, 37268},
                   {"CalR1999", "CalS9194"}, {}},
        LinearCase{"OffsetAboveBottomShiftsDown", travel(-4000, 4000, 900, 100, 200, Coarse),
                   LinearRangeShift{6553, 35768}, {"CalR1999", "CalS8BB8"}, {}},
        LinearCase{"LargestShiftWritten", travel(-32767, 32767, 1000, 0, 0, Coarse), LinearRangeShift{1000, 65535},
                   {"CalR03E8", "CalSFFFF"}, {}},
        LinearCase{"SmallestShiftWritten", travel(32768, 40000, 1000, 0, 0, Coarse), LinearRangeShift{9061, 0},
                   {"CalR2365", "CalS0000"}, {}},
        LinearCase{"ShiftOneAboveFourDigitsWritesNothing", travel(-32768, 32768, 65535, 0, 0, Coarse),
                   LinearRangeShift{65535, 65536}, {},
                   "Travel not programmed: its shift works out at 65536" + FourDigits},
        LinearCase{"ShiftOfFiveDigitsWritesNothing", travel(-4000, 4000, 101, 100, 0, Coarse),
                   LinearRangeShift{8, 855968}, {},
                   "Travel not programmed: its shift works out at 855968" + FourDigits},
        LinearCase{"NegativeShiftWritesNothing", travel(-4000, 4000, 101, 100, 200, Coarse),
                   LinearRangeShift{8, -782432}, {},
                   "Travel not programmed: its shift works out at -782432" + FourDigits},
        LinearCase{"RangeOfOneAboveLimitWritesNothing", travel(-32768, 32768, 65536, 0, 0, Coarse), std::nullopt,
                   {}, "Travel not programmed: its range works out at 65536" + RangeLimits + TooShort},
        LinearCase{"TravelShorterThanOutputWritesNothing", travel(0, 500, 900, 100, 0, Coarse), std::nullopt, {},
                   "Travel not programmed: its range works out at 104857" + RangeLimits + TooShort},
        LinearCase{"TopBelowBottomWritesNothing", travel(-4000, 4000, 100, 900, 0, Coarse), std::nullopt, {},
                   "Travel not programmed: its range works out at -6553" + RangeLimits + LimitsReversed},
        LinearCase{"EqualLimitsWriteNothing", travel(-4000, 4000, 500, 500, 0, Coarse), std::nullopt, {},
                   "Travel not programmed: its range works out at 0" + RangeLimits + LimitsReversed},
        LinearCase{"FineRangeBelowOneWritesNothing", travel(-4000, 4000, 101, 100, 0, Fine), std::nullopt, {},
                   "Travel not programmed: its range works out at 0" + RangeLimits
                       + "The captured travel is too long for the output limits."},
        LinearCase{"NoTravelWritesNothing", travel(1000, 1000, 900, 100, 0, Coarse), std::nullopt, {},
                   "Travel not programmed: the minimum and maximum set points were captured at the same "
                   "position."},
        LinearCase{"MinAboveMaxWritesNothing", travel(1010, 1000, 900, 100, 0, Coarse), std::nullopt, {},
                   "Travel not programmed: its range works out at -5242880" + RangeLimits
                       + "The maximum set point must lie above the minimum set point."}),
    [](const auto &info) { return std::string(info.param.label); });

struct HexCase {
    const char *label;
    qint32 value;
    const char *expected;
};

class HexText : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexText, UpperCaseAtLeastFourDigits)
{
    EXPECT_EQ(hexText(GetParam().value), QString::fromLatin1(GetParam().expected));
}

// Four digits are a minimum, not a limit: 0x10000 keeps its fifth digit and -1 comes out as eight.
// hexText therefore does not keep a value within the sensor's four digits; the range check has to
// come before it.
INSTANTIATE_TEST_SUITE_P(Values, HexText,
                         ::testing::Values(HexCase{"Zero", 0, "0000"}, HexCase{"PaddedToFour", 0xABC, "0ABC"},
                                           HexCase{"FourDigits", 0x9388, "9388"},
                                           HexCase{"FiveDigitsKept", 0x10000, "10000"},
                                           HexCase{"MinusOneAsTwosComplement", -1, "FFFFFFFF"},
                                           HexCase{"MinusTwoAsTwosComplement", -2, "FFFFFFFE"}),
                         [](const auto &info) { return std::string(info.param.label); });

struct SwitchCase {
    const char *label;
    // Positions as captured, before half scale is added or a reversed turn is mirrored.
    qint32 high, low;
    // rotaryReversed counts only together with isRotary.
    bool isRotary, rotaryReversed;
    QStringList expected;
    /// Why neither point is written; empty when both are.
    QString problem;
};

std::ostream &operator<<(std::ostream &os, const SwitchCase &c)
{
    return os << c.label;
}

class SwitchPoints : public ::testing::TestWithParam<SwitchCase> {};

// One value out of bounds holds back both commands, even when the other would fit, as with a high
// point of 32768 and a low point of 0.
TEST_P(SwitchPoints, HighThenLowOrNeitherAndWhy)
{
    const SwitchCase &c = GetParam();
    EXPECT_EQ(switchCommands(c.high, c.low, c.isRotary, c.rotaryReversed), c.expected);
    EXPECT_EQ(switchProblem(c.high, c.low, c.isRotary, c.rotaryReversed), c.problem);
}

// Linear points are written with 32768 added: 2000 becomes 34768 (87D0 in hexadecimal), and -32769
// becomes -1 and is refused. Rotary points go out as captured, or as 16384 minus the position when
// reversed: 1000 becomes 15384 (3C18). Mirroring does not swap the roles, so the point given as
// high is still written as CalH even when it ends up as the smaller number. Position 0 mirrors to
// 16384, not back to 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SwitchPoints,
    ::testing::Values(
        SwitchCase{"LinearOffsetByHalfScale", 2000, -2000, false, false, {"CalH87D0", "CalL7830"}, {}},
        SwitchCase{"LinearAtZero", 0, -1, false, false, {"CalH8000", "CalL7FFF"}, {}},
        SwitchCase{"LinearAtBothEndsOfFourDigits", 32767, -32768, false, false, {"CalHFFFF", "CalL0000"}, {}},
        SwitchCase{"RotaryAsCaptured", 15000, 1000, true, false, {"CalH3A98", "CalL03E8"}, {}},
        SwitchCase{"ReversedRotaryMirrored", 1000, 15000, true, true, {"CalH3C18", "CalL0568"}, {}},
        SwitchCase{"ReversedRotaryZeroIsFullTurn", 0, 16384, true, true, {"CalH4000", "CalL0000"}, {}},
        // The reversal only concerns rotary sensors.
        SwitchCase{"LinearIgnoresRotaryReversed", 100, -100, false, true, {"CalH8064", "CalL7F9C"}, {}},
        SwitchCase{"HighOfFiveDigitsWritesNeither", 32768, 0, false, false, {},
                   "Switching points not programmed: the high switching point works out at 65536" + FourDigits},
        SwitchCase{"NegativeLowWritesNeither", 100, -32769, false, false, {},
                   "Switching points not programmed: the low switching point works out at -1" + FourDigits},
        SwitchCase{"BothOutsideWriteNeither", 40000, 35000, false, false, {},
                   "Switching points not programmed: the high switching point works out at 72768 and the low "
                   "switching point at 67768"
                       + FourDigits}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(MissingSwitchPointsWarning, ClaimsTheSetPointsOnlyWhenWritten)
{
    // The two spaces before "Min" belong to the expected text.
    EXPECT_EQ(missingSwitchPointsWarning(true),
              QStringLiteral("Both switching points must be defined if they need to be programmed.  Min and max set "
                             "points programmed."));
    EXPECT_EQ(missingSwitchPointsWarning(false),
              QStringLiteral("Both switching points must be defined if they need to be programmed."));
}

// Percent limits with PWM output, by default the full 0 to 100. The captured values are set even
// for a point that is not shown, because a hidden minimum still counts as the start when only the
// maximum is shown.
RotaryTravel percentTravel(bool minShown, qint32 min, bool maxShown, qint32 max, int top = 100, int bottom = 0)
{
    RotaryTravel t;
    t.minShown = minShown;
    t.CapturedMin = min;
    t.maxShown = maxShown;
    t.CapturedMax = max;
    t.pwmOutput = true;
    t.topPercent = top;
    t.bottomPercent = bottom;
    return t;
}

RotaryTravel voltsTravel(std::optional<double> top, std::optional<double> bottom)
{
    // Minimum at 0 with no maximum shown: the travel runs over the whole turn of 16384 counts.
    RotaryTravel t = percentTravel(true, 0, false, 0);
    t.pwmOutput = false;
    t.topVolts = top;
    t.bottomVolts = bottom;
    // With this factor 4.2 volts come to 1023 counts, the output figure in the expected writes.
    t.voltsPerCount = 0.004105571848;
    return t;
}

struct RotaryCase {
    const char *label;
    RotaryTravel travel;
    // Counts, with a maximum left of the minimum wrapped by one turn: 4096 - 12288 + 16384 = 8192.
    qint32 spanCounts;
    // Whole degrees, cut and not rounded: 4000 * 360 / 16384 = 87.9 gives 87.
    quint32 spanDegrees;
    qint32 startDegrees;
    // Five writes in this order, or none when a voltage is missing or the travel is under one
    // degree.
    QList<ParameterWrite> expected;
};

class RotarySetPoints : public ::testing::TestWithParam<RotaryCase> {};

TEST_P(RotarySetPoints, SpanStartAndFiveWrites)
{
    const RotaryCase &c = GetParam();
    const RotaryProgram program = rotaryProgram(c.travel);
    EXPECT_EQ(program.spanCounts, c.spanCounts);
    EXPECT_EQ(program.spanDegrees, c.spanDegrees);
    EXPECT_EQ(program.startDegrees, c.startDegrees);
    // Span and start are filled in even when nothing is written, so an empty list of writes, not a
    // zero span, marks a refusal.
    EXPECT_EQ(program.writes, c.expected);
}

// The first write is worked out from the whole degrees, not from the counts. In PercentLimits 80
// and 20 percent of 1024 round to 819 and 205, and 614 * 4 * 360 / 87 gives 10163, where the 4000
// counts would have given 10060. Equal points mean a full turn of 16384 counts, not an empty one.
// The travel from 100 to 140 is 0.88 degrees, cut to 0, and writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Travels, RotarySetPoints,
    ::testing::Values(
        RotaryCase{"HalfTurnFromZero", percentTravel(true, 0, true, 8192), 8192, 180, 0,
                   rotaryWrites(8192, 12288, 1024, 0, 0)},
        RotaryCase{"MaxLeftOfMinWrapsThroughZero", percentTravel(true, 12288, true, 4096), 8192, 180, 270,
                   rotaryWrites(8192, 24576, 1024, 0, 0)},
        RotaryCase{"EqualPointsAreAFullTurn", percentTravel(true, 5000, true, 5000), 16384, 360, 109,
                   rotaryWrites(4096, 4960, 1024, 0, 0)},
        RotaryCase{"OnlyMinRunsToTheEndOfTheTurn", percentTravel(true, 4096, false, 0), 12288, 270, 90,
                   rotaryWrites(5461, 18432, 1024, 0, 0)},
        RotaryCase{"OnlyMaxStartsAtZeroAfterStart", percentTravel(false, 0, true, 8192), 8192, 180, 0,
                   rotaryWrites(8192, 12288, 1024, 0, 0)},
        RotaryCase{"OnlyMaxUsesTheLastCapturedMin", percentTravel(false, 4096, true, 12288), 8192, 180, 90,
                   rotaryWrites(8192, 16384, 1024, 0, 0)},
        RotaryCase{"PercentLimits", percentTravel(true, 2000, true, 6000, 80, 20), 4000, 87, 43,
                   rotaryWrites(10163, 13471, 819, 205, 205)},
        RotaryCase{"VoltsLimits", voltsTravel(4.2, 0.0), 16384, 360, 0, rotaryWrites(4092, 0, 1023, 0, 0)},
        RotaryCase{"TopVoltsNotANumberWritesNothing", voltsTravel(std::nullopt, 0.0), 16384, 360, 0, {}},
        RotaryCase{"BottomVoltsNotANumberWritesNothing", voltsTravel(4.2, std::nullopt), 16384, 360, 0, {}},
        RotaryCase{"TravelUnderOneDegreeWritesNothing", percentTravel(true, 100, true, 140), 40, 0, 2, {}},
        RotaryCase{"NeitherPointWritesNothing", percentTravel(false, 100, false, 140), 0, 0, 0, {}}),
    [](const auto &info) { return std::string(info.param.label); });

// A missing voltage blocks the writes for voltage output alone; with PWM the result equals
// HalfTurnFromZero. The plain TEST can share the suite name because the parameterised cases are
// registered under "Travels/RotarySetPoints".
TEST(RotarySetPoints, PwmIgnoresTheVoltsEntries)
{
    RotaryTravel t = percentTravel(true, 0, true, 8192);
    t.topVolts = std::nullopt;
    t.bottomVolts = std::nullopt;
    EXPECT_EQ(rotaryProgram(t).writes, rotaryWrites(8192, 12288, 1024, 0, 0));
}

} // namespace
