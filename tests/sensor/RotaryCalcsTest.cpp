// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConversionError.h"
#include "RotaryCalcs.h"

#include <gtest/gtest.h>

using namespace RotaryCalcs;

namespace {

// Spells out the sign because gtest allows no minus in a test name. The 64-bit parameter lets even
// the most negative 32-bit value be negated.
std::string signedName(qint64 value)
{
    return (value < 0 ? "Minus" : "") + std::to_string(value < 0 ? -value : value);
}

// The expected counts are range, shift and offset, in that order.
struct ToCountsCase {
    quint32 bottom, top, span;
    qint32 start;
    Counts expected;
};

class DegreesToCountsTable : public ::testing::TestWithParam<ToCountsCase>
{
};

TEST_P(DegreesToCountsTable, GivesRangeShiftAndOffset)
{
    const ToCountsCase &c = GetParam();
    EXPECT_EQ(DegreesToCounts(c.bottom, c.top, c.span, c.start), c.expected);
}

// Range is (top - bottom) × 1440 / span, cut to a whole number: 1024 × 1440 / 180 = 8192. A start
// angle becomes a shift at 16384 counts per turn, so 45 degrees give 2048. Above a range of 4096
// the start is first moved by 180 degrees plus half of 1474560 / range: for 8192 that is 180 + 90
// = 270, and a start of 90 then reaches 360, or 16384 counts.
INSTANTIATE_TEST_SUITE_P(
    WorkedValuesAndEdges, DegreesToCountsTable,
    ::testing::Values(
        // The worked values.
        ToCountsCase{0, 1024, 360, 0, {4096, 0, 0}},
        ToCountsCase{0, 1024, 180, 90, {8192, 16384, 0}},
        ToCountsCase{0, 512, 360, 0, {2048, 0, -255}},
        ToCountsCase{0, 1024, 90, 0, {16384, 10240, 0}},
        // A range of exactly 4096 has no centring and no offset below bottom.
        ToCountsCase{100, 1124, 360, 45, {4096, 2048, 100}},
        // 4097 and above: the centring applies (o = 360, m = 360).
        ToCountsCase{0, 1024, 359, 0, {4107, 16384, 0}},
        // Below 4096 the offset sits 255 counts under bottom for g = 2048.
        ToCountsCase{200, 712, 360, 0, {2048, 0, -55}},
        // A start before zero is the same place one turn on.
        ToCountsCase{0, 1024, 360, -90, {4096, 12288, 0}},
        ToCountsCase{0, 1024, 360, -450, {4096, 12288, 0}},
        // A start before zero after the centring: m = 270, 270 - 300 = -30 -> 330.
        ToCountsCase{0, 1024, 180, -300, {8192, 15018, 0}}),
    [](const auto &info) {
        // The name holds all four inputs, since gtest needs a distinct name for each row.
        const ToCountsCase &c = info.param;
        return "Bottom" + std::to_string(c.bottom) + "Top" + std::to_string(c.top) + "Span" + std::to_string(c.span)
            + "Start" + signedName(c.start);
    });

// The span is a divisor, so zero has to be reported before any division.
TEST(DegreesToCounts, ZeroSpanThrows)
{
    EXPECT_THROW(DegreesToCounts(0, 1024, 0, 0), ConversionError);
}

// Top comes before bottom here, the reverse of ToCountsCase; swapped values would still compile
// and mirror the span.
struct ToDegreesCase {
    quint32 range;
    qint32 shift;
    quint32 top, bottom;
    Degrees expected;
};

class CountsToDegreesTable : public ::testing::TestWithParam<ToDegreesCase>
{
};

TEST_P(CountsToDegreesTable, GivesSpanAndStart)
{
    const ToDegreesCase &c = GetParam();
    EXPECT_EQ(CountsToDegrees(c.range, c.shift, 0, c.top, c.bottom), c.expected);
}

// The span is (top - bottom) × 1440 / range and keeps its sign: (256 - 768) × 1440 / 8192 = -90.
// Above 4096 the same centring is taken off the start, so a shift of 16384 at range 8192 gives 360
// - 270 = 90.
INSTANTIATE_TEST_SUITE_P(
    WorkedValuesAndEdges, CountsToDegreesTable,
    ::testing::Values(
        ToDegreesCase{4096, 0, 1024, 0, {360, 0}},
        ToDegreesCase{8192, 16384, 1024, 0, {180, 90}},
        ToDegreesCase{16384, 10240, 1024, 0, {90, 0}},
        // Up to 4096 the start is the shift in degrees.
        ToDegreesCase{4096, 2048, 1024, 0, {360, 45}},
        ToDegreesCase{2048, 4096, 512, 0, {360, 90}},
        // 4097: q = 359.91..., w = 359.96..., n = 16382.
        ToDegreesCase{4097, 16382, 1024, 0, {360, 0}},
        // Shift below the centring gives a negative start, and "nearest"
        // moves it toward zero: s = -12288 -> -270 + 0.5 -> -269.
        ToDegreesCase{8192, 0, 1024, 0, {180, -269}},
        // Reversed limits read as the mirror of the forward span.
        ToDegreesCase{4096, 0, 0, 1024, {-360, 0}},
        ToDegreesCase{8192, 12288, 256, 768, {-90, 0}}),
    [](const auto &info) {
        const ToDegreesCase &c = info.param;
        return "Range" + std::to_string(c.range) + "Shift" + signedName(c.shift) + "Top" + std::to_string(c.top)
            + "Bottom" + std::to_string(c.bottom);
    });

TEST(CountsToDegrees, ZeroRangeThrows)
{
    EXPECT_THROW(CountsToDegrees(0, 0, 0, 1024, 0), ConversionError);
}

// Spans below 360 take the centred path here, 360 the plain one.
TEST(CountsToDegrees, InvertsDegreesToCountsForTheValuesInUse)
{
    for (quint32 span : {30u, 90u, 180u, 270u, 360u}) {
        for (qint32 start : {0, 10, 45, 90, 180}) {
            const Counts counts = DegreesToCounts(0, 1024, span, start);
            const Degrees back = CountsToDegrees(counts.Range, qint32(counts.Shift), 0, 1024, 0);
            EXPECT_EQ(back.span, qint32(span)) << span << " " << start;
            // The shift is a whole number of counts, so a start can come back one degree off,
            // while the span must return exactly.
            EXPECT_NEAR(back.start, start, 1) << span << " " << start;
        }
    }
}

struct IntCase {
    qint32 in;
    qint32 out;
};

// 16384 counts are 360 degrees, about 45.5 per degree: 45 counts are still 0 and 46 are 1.
TEST(AngleConversions, AngleCountToDegreesTruncatesTowardZero)
{
    for (const IntCase c : {IntCase{0, 0}, IntCase{4096, 90}, IntCase{12288, 270}, IntCase{16384, 360},
                            IntCase{45, 0}, IntCase{46, 1}, IntCase{-46, -1}, IntCase{-4096, -90}}) {
        EXPECT_EQ(AngleCountToDegrees(c.in), c.out) << c.in;
    }
}

TEST(AngleConversions, DegreesToAngleCountTruncatesTowardZero)
{
    for (const IntCase c : {IntCase{0, 0}, IntCase{90, 4096}, IntCase{1, 45}, IntCase{359, 16338},
                            IntCase{-1, -45}, IntCase{-90, -4096},
                            // The product wraps at 2^32: 262144 * 16384 = 2^32 -> 0.
                            IntCase{262144, 0}}) {
        EXPECT_EQ(DegreesToAngleCount(c.in), c.out) << c.in;
    }
}

// Divides 1474560, which is 4096 × 360, by the range and drops the fraction. So 4097 gives 359
// here, although CountsToDegrees rounds the same range to 360.
TEST(AngleConversions, RangeCountToDegrees)
{
    for (const IntCase c : {IntCase{4096, 360}, IntCase{8192, 180}, IntCase{16384, 90}, IntCase{4097, 359},
                            IntCase{1, 1474560}, IntCase{-4096, -360}}) {
        EXPECT_EQ(RangeCountToDegrees(c.in), c.out) << c.in;
    }
    EXPECT_THROW(RangeCountToDegrees(0), ConversionError);
}

// Adds 0.5 and then drops the fraction. That rounds positive values as usual, but -100.3 becomes
// -99.8 and ends at -99.
TEST(AngleConversions, NearestMovesNegativeValuesTowardZero)
{
    EXPECT_EQ(nearest(-100.3), -99);
    EXPECT_EQ(nearest(-255.999), -255);
    EXPECT_EQ(nearest(2.5), 3);
    EXPECT_EQ(nearest(2.49), 2);
}

} // namespace
