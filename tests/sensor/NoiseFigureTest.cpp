// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoiseFigure.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Checks the noise figure computed from a fixed set of position slots, and the text that reports
// it. Small generators build position lists with a known spread, which the tests record slot by
// slot after start and then compare with the result line or the raw figure. Start must come before
// recording, as it also zeroes what an earlier test left behind. The last table exercises the
// percentage rounding alone.
QList<qint32> alternating(qint32 amplitude)
{
    QList<qint32> positions;
    for (int i = 0; i < NoiseFigure::SampleCount; ++i)
        positions.append(i % 2 == 0 ? amplitude : -amplitude);
    return positions;
}

// A count below SampleCount leaves the last slots without a reply, which the missing-reply case
// relies on.
QList<qint32> repeated(qint32 position, int count)
{
    return QList<qint32>(count, position);
}

QList<qint32> ramp()
{
    QList<qint32> positions;
    for (int i = 0; i < NoiseFigure::SampleCount; ++i)
        positions.append(i);
    return positions;
}

struct NoiseCase {
    const char *label;
    /// Positions of the replies that arrived, from slot 0; later slots
    /// never got one.
    QList<qint32> positions;
    const char *expected;
};

class NoiseFigureTable : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(NoiseFigureTable, ResultLine)
{
    NoiseFigure figure;
    figure.start();
    for (int slot = 0; slot < GetParam().positions.size(); ++slot)
        figure.record(slot, GetParam().positions[slot]);
    EXPECT_EQ(figure.resultLine(), QString::fromLatin1(GetParam().expected));
}

// The figure is the standard deviation with a divisor of n - 1, as a percentage of 16384 counts.
// Alternating 22 over 100 slots gives 22 × sqrt(100 / 99) = 22.11 counts, or 0.13495%. With 99
// slots at 1000 and one at 0 the mean is 990 and the deviation exactly 100 counts, hence 0.61%.
INSTANTIATE_TEST_SUITE_P(
    Samples, NoiseFigureTable,
    ::testing::Values(NoiseCase{"IdenticalPositionsNoNoise", repeated(1234, 100), "Rms noise = 0.00% of full scale."},
                      NoiseCase{"Alternating100", alternating(100), "Rms noise = 0.61% of full scale."},
                      NoiseCase{"Ramp", ramp(), "Rms noise = 0.18% of full scale."},
                      // 0.1350 after four digits, so the half rounds up.
                      NoiseCase{"Alternating22RoundsTwice", alternating(22), "Rms noise = 0.14% of full scale."},
                      // 122.686 keeps four digits: 122.7, not 122.69.
                      NoiseCase{"ThreeWholeDigitsKeepFour", alternating(20000),
                                "Rms noise = 122.70% of full scale."},
                      // The missing slot is a zero, so 99 equal positions still vary.
                      NoiseCase{"MissingReplyCountsAsZero", repeated(1000, 99), "Rms noise = 0.61% of full scale."},
                      NoiseCase{"NoReplyAtAll", {}, "Rms noise = 0.00% of full scale."}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(NoiseFigure, EveryTestStartsFromZeroSlots)
{
    NoiseFigure figure;
    figure.start();
    // Filling every slot with a large swing means any sample that survives the second start would
    // show up in the result.
    for (int slot = 0; slot < NoiseFigure::SampleCount; ++slot)
        figure.record(slot, slot % 2 == 0 ? 5000 : -5000);
    figure.start();
    // Only one reply arrives in the second test; the first test's samples
    // must not fill the other slots.
    figure.record(0, 0);
    EXPECT_EQ(figure.resultLine(), QStringLiteral("Rms noise = 0.00% of full scale."));
}

TEST(NoiseFigure, RecordingASlotAgainReplacesIt)
{
    NoiseFigure figure;
    figure.start();
    for (int slot = 0; slot < NoiseFigure::SampleCount; ++slot)
        figure.record(slot, 700);
    // The outlier is recorded and then overwritten in the same slot. A running sum that only added
    // samples would still carry the 9000 and give a figure above zero.
    figure.record(3, 9000);
    figure.record(3, 700);
    EXPECT_DOUBLE_EQ(figure.rmsCounts(), 0.0);
}

// The slots on either side of the valid range, SampleCount and -1, are refused with false. The
// zero figure then shows that no slot took the 9000.
TEST(NoiseFigure, SlotOutsideTheTestIgnored)
{
    NoiseFigure figure;
    figure.start();
    EXPECT_FALSE(figure.record(NoiseFigure::SampleCount, 9000));
    EXPECT_FALSE(figure.record(-1, 9000));
    EXPECT_DOUBLE_EQ(figure.rmsCounts(), 0.0);
}

struct PercentCase {
    const char *label;
    double percent;
    const char *expected;
};

class NoisePercentText : public ::testing::TestWithParam<PercentCase> {};

TEST_P(NoisePercentText, FourDigitsThenTwoDecimals)
{
    EXPECT_EQ(NoiseFigure::percentText(GetParam().percent), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Values, NoisePercentText,
                         ::testing::Values(PercentCase{"Zero", 0.0, "0.00"},
                                           PercentCase{"HalfHundredthRoundsUp", 0.005, "0.01"},
                                           PercentCase{"BelowHalfHundredth", 0.0049, "0.00"},
                                           PercentCase{"FourthDigitCarries", 1.23497, "1.24"},
                                           PercentCase{"TwoWholeDigits", 12.2686, "12.27"},
                                           PercentCase{"FourWholeDigits", 1234.56, "1235.00"},
                                           PercentCase{"Tiny", 1e-9, "0.00"}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
