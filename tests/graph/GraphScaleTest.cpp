// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphScale.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// RangeScaleDivisor of the linear models.
constexpr double TwoCoil = 8.3984375;
constexpr double NTwoCoil = 0.5;
constexpr double FourCoil = 20.5078125;
// A zero divisor means no linear scale exists: both halfScale and linearScale are expected to
// return an empty optional for it, not a number.
constexpr double EightCoil = 0.0;

struct HalfScaleCase {
    // Becomes the suffix of the generated test name, so it must be unique within its suite and
    // hold only letters, digits and underscores.
    const char *label;
    int udRange;
    double divisor;
    std::optional<qint32> expected;
};

class HalfScale : public ::testing::TestWithParam<HalfScaleCase> {};

TEST_P(HalfScale, FromTheRangeUpDown)
{
    // Compares optional with optional, so an unexpected empty result fails the test without being
    // dereferenced.
    EXPECT_EQ(GraphScale::halfScale(GetParam().udRange, GetParam().divisor), GetParam().expected);
}

// The expected values fit range / divisor + 1 with the fraction dropped after the addition: 1000 /
// 8.3984375 + 1 = 120.07 gives 120, and 1000 / 20.5078125 + 1 = 49.76 gives 49. A range of 65535
// is read as -1, so -0.12 + 1 = 0.88 gives 0, whereas truncating before adding would give 1.
INSTANTIATE_TEST_SUITE_P(Models, HalfScale,
                         ::testing::Values(HalfScaleCase{"TwoCoil1000", 1000, TwoCoil, 120},
                                           HalfScaleCase{"NTwoCoil1000", 1000, NTwoCoil, 2001},
                                           HalfScaleCase{"FourCoilTruncates", 1000, FourCoil, 49},
                                           HalfScaleCase{"ZeroRangeIsOne", 0, TwoCoil, 1},
                                           HalfScaleCase{"LargestPosition", 32767, NTwoCoil, 65535},
                                           HalfScaleCase{"PositionTakenAsSigned16Bit", 65535, TwoCoil, 0},
                                           HalfScaleCase{"EightCoilHasNoLinearScale", 1000, EightCoil,
                                                         std::nullopt}),
                         [](const auto &info) { return std::string(info.param.label); });

struct ShiftCase {
    const char *label;
    qint32 shift;
    int span;
    qint32 halfScale;
    qint32 expected;
};

class ShiftCounts : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftCounts, ShiftInGraphCounts)
{
    const ShiftCase &c = GetParam();
    EXPECT_EQ(GraphScale::shiftCounts(c.shift, c.span, c.halfScale), c.expected);
}

// The expected counts follow shift x 2 x halfScale / span: 4500 x 240 / 18000 = 60. A shift of 100
// gives 1.33 and -100 gives -1.33, which must become 1 and -1; rounding down would turn the latter
// into -2.
INSTANTIATE_TEST_SUITE_P(Shifts, ShiftCounts,
                         ::testing::Values(ShiftCase{"QuarterSpan", 4500, 18000, 120, 60},
                                           ShiftCase{"NegativeQuarterSpan", -4500, 18000, 120, -60},
                                           ShiftCase{"TruncatesTowardZero", 100, 18000, 120, 1},
                                           ShiftCase{"NegativeTruncatesTowardZero", -100, 18000, 120, -1},
                                           ShiftCase{"FourCoilSpan", 3600, 7200, 49, 49}),
                         [](const auto &info) { return std::string(info.param.label); });

struct TextCase {
    const char *label;
    qint32 halfScale;
    const char *expected;
};

class ScaleText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ScaleText, AtLeastFourDigits)
{
    EXPECT_EQ(GraphScale::scaleText(GetParam().halfScale), QString::fromLatin1(GetParam().expected));
}

// Four digits is a minimum width and not a limit: shorter numbers are filled with leading zeros,
// while 12345 keeps all its digits.
INSTANTIATE_TEST_SUITE_P(Scales, ScaleText,
                         ::testing::Values(TextCase{"OneDigit", 1, "0001"}, TextCase{"TwoDigits", 49, "0049"},
                                           TextCase{"ThreeDigits", 120, "0120"},
                                           TextCase{"FourDigits", 1000, "1000"},
                                           TextCase{"FiveDigitsUnchanged", 12345, "12345"}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(LinearScale, WorkedRun)
{
    const std::optional<LinearGraphScale> scale = GraphScale::linearScale(1000, TwoCoil, 4500, 18000);
    // Must be an ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(scale.has_value());
    EXPECT_EQ(scale->HalfScale, 120);
    EXPECT_EQ(scale->ShiftCounts, 60);
    EXPECT_EQ(scale->TopScaleLabel, QStringLiteral("+0120"));
    EXPECT_EQ(scale->BottomScaleLabel, QStringLiteral("-0120"));
    EXPECT_EQ(scale->barLeft, QStringLiteral("-0120"));
    // The middle label is a plain zero, without the sign and padding of the end labels.
    EXPECT_EQ(scale->barMiddle, QStringLiteral("0"));
    EXPECT_EQ(scale->barRight, QStringLiteral("+0120"));
    // Uses the shift computed above: 133 - 60 = 73.
    EXPECT_EQ(GraphScale::plottedValue(133, scale->ShiftCounts), 73);
}

TEST(LinearScale, FiveDigitScaleGetsNoZeros)
{
    // 6172 / 0.5 + 1 = 12345, a half scale already wider than the four-digit padding.
    const std::optional<LinearGraphScale> scale = GraphScale::linearScale(6172, NTwoCoil, 0, 18000);
    ASSERT_TRUE(scale.has_value());
    EXPECT_EQ(scale->HalfScale, 12345);
    EXPECT_EQ(scale->TopScaleLabel, QStringLiteral("+12345"));
    EXPECT_EQ(scale->BottomScaleLabel, QStringLiteral("-12345"));
}

TEST(LinearScale, NothingWithoutADivisor)
{
    // The range and span are both nonzero, so the divisor alone accounts for the empty result.
    EXPECT_FALSE(GraphScale::linearScale(1000, EightCoil, 0, 16384).has_value());
}

struct ValueCase {
    const char *label;
    qint32 dataValue;
    qint32 expected;
};

class PlottedValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(PlottedValue, DataValueLessShift)
{
    // The shift is fixed at 60, so a data value of 60 lands on the zero line and -40 goes down to
    // -100.
    EXPECT_EQ(GraphScale::plottedValue(GetParam().dataValue, 60), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, PlottedValue,
                         ::testing::Values(ValueCase{"Above", 133, 73}, ValueCase{"Below", -40, -100},
                                           ValueCase{"AtShift", 60, 0}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
