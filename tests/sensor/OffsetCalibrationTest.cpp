// SPDX-License-Identifier: GPL-3.0-or-later
#include "OffsetCalibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Verdict = OffsetCalibration::Verdict;

/// One sample of a run: a packet as delivered, or nullptr for none.
using Samples = std::vector<const char *>;

// Fills a complete run with one packet. The vector holds pointers and not text, so the packet must
// outlive it, as a string literal does.
Samples tenOf(const char *packet)
{
    return Samples(OffsetCalibration::SampleCount, packet);
}

// Plays a run in the order of delivery. Nothing here stops at the sample count, so a shorter list
// leaves the calibration collecting. calTextBefore is the sample text held before the first
// sample, which a missing first sample would repeat.
OffsetCalibration run(const Samples &samples, double calFac, const QString &calTextBefore = QString())
{
    OffsetCalibration calibration(calFac, calTextBefore);
    for (const char *packet : samples) {
        // A null entry must not reach fromLatin1, which would turn it into an empty packet instead
        // of a sample that never came.
        if (packet)
            calibration.addSample(QString::fromLatin1(packet));
        else
            calibration.addMissingSample();
    }
    return calibration;
}

struct RunCase {
    const char *label;
    Samples samples;
    double calFac;
    // Rounded mean of the magnitudes, expected even for runs that are rejected.
    quint32 average;
    Verdict verdict;
    // Set just for accepted runs. An accepted factor of 0 differs from no factor, hence the
    // optional.
    std::optional<int> factor;
    // nullptr means that the run must offer no command.
    const char *command;
};

class CalibrationRun : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(CalibrationRun, AveragesScalesAndDecides)
{
    const RunCase &c = GetParam();
    const OffsetCalibration calibration = run(c.samples, c.calFac);
    // Stops the test here if samples are lacking, since verdict and command are settled only by a
    // complete run.
    ASSERT_TRUE(calibration.isComplete());
    EXPECT_EQ(calibration.average(), c.average);
    EXPECT_EQ(calibration.verdict(), c.verdict);
    EXPECT_EQ(calibration.CalibrationFactor(), c.factor);
    if (c.command)
        EXPECT_EQ(calibration.command(), std::optional<QString>(QString::fromLatin1(c.command)));
    else
        EXPECT_FALSE(calibration.command().has_value());
}

// The magnitudes add up to 50 although the samples differ, so the mean is 5 and the sign shared by
// all ten decides the direction of the correction.
const Samples otherSignSumming50{"-0003\r", "-0007\r", "-0005\r", "-0005\r", "-0004\r",
                                 "-0006\r", "-0005\r", "-0005\r", "-0010\r", "-0000\r"};
// Eight times 12 plus twice 14 is 124; 12.4 rounds to 12, the largest average that is accepted.
const Samples plusSumming124{"+0012\r", "+0012\r", "+0012\r", "+0012\r", "+0012\r",
                             "+0012\r", "+0012\r", "+0012\r", "+0014\r", "+0014\r"};
// One more than the run above: 12.5 rounds up to 13 and leaves the accepted range of 1 to 12.
const Samples plusSumming125{"+0012\r", "+0012\r", "+0012\r", "+0012\r", "+0012\r",
                             "+0012\r", "+0012\r", "+0012\r", "+0014\r", "+0015\r"};
// Magnitudes ignore the sign, so the average is still 5; a single sample of the other sign is
// enough to reject the run.
const Samples ninePlusOneMinus{"+0005\r", "+0005\r", "+0005\r", "+0005\r", "+0005\r",
                               "+0005\r", "+0005\r", "-0005\r", "+0005\r", "+0005\r"};
// The gap repeats the +0005 before it, which keeps the sum at 50, yet the run is marked as failed.
const Samples oneMissing{"+0005\r", "+0005\r", "+0005\r", nullptr, "+0005\r",
                         "+0005\r", "+0005\r", "+0005\r", "+0005\r", "+0005\r"};
// The bad packet adds nothing: 45 / 10 = 4.5 rounds up to 5, so the average looks normal and the
// verdict alone shows the failure.
const Samples oneNotDecimal{"+0005\r", "+0005\r", "+0005\r", "+00x5\r", "+0005\r",
                            "+0005\r", "+0005\r", "+0005\r", "+0005\r", "+0005\r"};
// A packet with too few characters fails the run even though its sign and digit are readable.
const Samples oneShort{"+0005\r", "+0005\r", "+5\r", "+0005\r", "+0005\r",
                       "+0005\r", "+0005\r", "+0005\r", "+0005\r", "+0005\r"};

// The correction is average × calFac + 0.5, cut to a whole number. Plus samples take it from 32,
// samples of the other sign add it: 5 × 1.5 + 0.5 gives 8, and 32 + 8 = 40. A correction below
// zero is rejected first, then a factor outside 0 to 255. The command carries the factor as two
// hex digits, so 40 becomes 28. Infinity and NaN must be caught as out of range, because
// converting them to an integer is undefined in C++.
INSTANTIATE_TEST_SUITE_P(
    Runs, CalibrationRun,
    ::testing::Values(
        RunCase{"TenPlus0005CalFac1", tenOf("+0005\r"), 1.0, 5, Verdict::Accepted, 27, "Piggy#1B04"},
        RunCase{"OtherSignCalFac1_5", otherSignSumming50, 1.5, 5, Verdict::Accepted, 40, "Piggy#2804"},
        RunCase{"Sum124AveragesTo12", plusSumming124, 1.0, 12, Verdict::Accepted, 20, "Piggy#1404"},
        RunCase{"Sum125AveragesTo13", plusSumming125, 1.0, 13, Verdict::AverageOutOfRange, std::nullopt, nullptr},
        RunCase{"TenPlus0000", tenOf("+0000\r"), 1.0, 0, Verdict::AverageOutOfRange, std::nullopt, nullptr},
        RunCase{"Sum15RoundsHalfUpTo2", Samples{"+0015\r", "+0000\r", "+0000\r", "+0000\r", "+0000\r", "+0000\r",
                                                 "+0000\r", "+0000\r", "+0000\r", "+0000\r"},
                1.0, 2, Verdict::Accepted, 30, "Piggy#1E04"},
        RunCase{"NinePlusOneMinus", ninePlusOneMinus, 1.0, 5, Verdict::MixedSigns, std::nullopt, nullptr},
        RunCase{"OneSampleMissing", oneMissing, 1.0, 5, Verdict::SampleFailed, std::nullopt, nullptr},
        RunCase{"OneSampleNotDecimal", oneNotDecimal, 1.0, 5, Verdict::SampleFailed, std::nullopt, nullptr},
        RunCase{"OneShortPacket", oneShort, 1.0, 5, Verdict::SampleFailed, std::nullopt, nullptr},
        RunCase{"SpaceCountsAsOtherSign", tenOf(" 0005\r"), 1.0, 5, Verdict::Accepted, 37, "Piggy#2504"},
        RunCase{"NegativeCalFac", tenOf("+0005\r"), -1.0, 5, Verdict::NegativeCorrection, std::nullopt, nullptr},
        // -0.25 + 0.5 truncates to 0, which is not negative.
        RunCase{"SmallNegativeCalFacRoundsToZero", tenOf("+0005\r"), -0.05, 5, Verdict::Accepted, 32, "Piggy#2004"},
        RunCase{"FactorExactlyZero", tenOf("+0008\r"), 4.0, 8, Verdict::Accepted, 0, "Piggy#0004"},
        RunCase{"FactorBelowZero", tenOf("+0012\r"), 3.0, 12, Verdict::FactorOutOfRange, std::nullopt, nullptr},
        RunCase{"Factor255", tenOf("-0001\r"), 223.0, 1, Verdict::Accepted, 255, "Piggy#FF04"},
        RunCase{"FactorAbove255", tenOf("-0001\r"), 224.0, 1, Verdict::FactorOutOfRange, std::nullopt, nullptr},
        RunCase{"HugeCalFac", tenOf("-0005\r"), 1e300, 5, Verdict::FactorOutOfRange, std::nullopt, nullptr},
        RunCase{"InfiniteCalFac", tenOf("-0005\r"), std::numeric_limits<double>::infinity(), 5,
                Verdict::FactorOutOfRange, std::nullopt, nullptr},
        RunCase{"NaNCalFac", tenOf("-0005\r"), std::nan(""), 5, Verdict::FactorOutOfRange, std::nullopt, nullptr}),
    [](const ::testing::TestParamInfo<RunCase> &info) { return std::string(info.param.label); });

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *t : texts)
        result << QString::fromLatin1(t);
    return result;
}

// Fixes the order and exact wording of the 17 lines. Samples appear without their carriage return,
// and the factor stands in decimal before the command repeats it in hex.
TEST(OffsetCalibrationReport, SuccessfulRunListsEveryStep)
{
    const OffsetCalibration calibration = run(tenOf("+0005\r"), 1.0);
    EXPECT_EQ(calibration.report(),
              lines({"Raw data", "+0005", "+0005", "+0005", "+0005", "+0005", "+0005", "+0005", "+0005", "+0005",
                     "+0005", "Overall unsigned system error.", "5", "Cal factor (decimal).", "27", "Piggy#1B04",
                     "Calibration sequence successful"}));
}

TEST(OffsetCalibrationReport, AbortedRunEndsWithTheAverage)
{
    // Two different causes of rejection, mixed signs and a factor of 32 - 36 = -4, must give a
    // report of the same shape.
    for (const OffsetCalibration &calibration : {run(ninePlusOneMinus, 1.0), run(tenOf("+0012\r"), 3.0)}) {
        const QStringList report = calibration.report();
        // One heading, ten samples, the average's title and its value make 13. The assertion also
        // guards at(11), which needs that many lines.
        ASSERT_EQ(report.size(), 13);
        EXPECT_EQ(report.at(11), QStringLiteral("Overall unsigned system error."));
        EXPECT_NE(report.last(), QStringLiteral("Calibration sequence successful"));
        EXPECT_EQ(report.last(), QString::number(calibration.average()));
    }
}

// The average's lines appear only once the run is complete. A packet contributes its first five
// characters to the report, so text after them is dropped.
TEST(OffsetCalibrationReport, GrowsSampleBySampleUntilComplete)
{
    OffsetCalibration calibration(1.0);
    EXPECT_EQ(calibration.report(), lines({"Raw data"}));
    calibration.addSample(u"+0005\r");
    calibration.addSample(u"-0007 trailing\r");
    EXPECT_EQ(calibration.report(), lines({"Raw data", "+0005", "-0007"}));
    EXPECT_EQ(calibration.verdict(), Verdict::Collecting);
    EXPECT_FALSE(calibration.command().has_value());
}

// A missing sample counts once more with whatever text is held, sign and value included. Here
// -0009, +0004 and the repeated +0004 give two plus signs, one other sign and 9 + 4 + 4 = 17.
TEST(OffsetCalibrationSamples, MissingSampleRepeatsTheCharactersStillHeld)
{
    OffsetCalibration calibration(1.0, QStringLiteral("-0009"));
    calibration.addMissingSample();
    calibration.addSample(u"+0004\r");
    calibration.addMissingSample();
    EXPECT_EQ(calibration.report(), lines({"Raw data", "-0009", "+0004", "+0004"}));
    EXPECT_EQ(calibration.plusCount(), 2);
    EXPECT_EQ(calibration.otherCount(), 1);
    EXPECT_EQ(calibration.sum(), 17u);
    EXPECT_TRUE(calibration.failed());
    EXPECT_EQ(calibration.CalText(), QStringLiteral("+0004"));
}

// With no text held there is no plus sign to find, so the empty sample lands in the other count
// and still takes a line of the report.
TEST(OffsetCalibrationSamples, FirstMissingSampleWithNothingHeldCountsAsOtherSign)
{
    OffsetCalibration calibration(1.0);
    calibration.addMissingSample();
    EXPECT_EQ(calibration.otherCount(), 1);
    EXPECT_EQ(calibration.sum(), 0u);
    EXPECT_TRUE(calibration.failed());
    EXPECT_EQ(calibration.report(), lines({"Raw data", ""}));
}

// The sign comes from the first character alone, before the digits are judged, so plusCount can
// rise while the sum stays at 10.
TEST(OffsetCalibrationSamples, NotDecimalSampleCountsItsSignButAddsNothing)
{
    OffsetCalibration calibration(1.0);
    calibration.addSample(u"+0010\r");
    calibration.addSample(u"+00?5\r");
    EXPECT_EQ(calibration.plusCount(), 2);
    EXPECT_EQ(calibration.sum(), 10u);
    EXPECT_TRUE(calibration.failed());
}

// Both ways of adding must leave a complete run untouched: a further sample could otherwise change
// the signs, the sum and the held text, and with them a command already decided.
TEST(OffsetCalibrationSamples, SamplesAfterTheTenthAreIgnored)
{
    OffsetCalibration calibration = run(tenOf("+0005\r"), 1.0);
    calibration.addSample(u"-9999\r");
    calibration.addMissingSample();
    EXPECT_EQ(calibration.sampleCount(), 10);
    EXPECT_EQ(calibration.sum(), 50u);
    EXPECT_EQ(calibration.CalText(), QStringLiteral("+0005"));
    EXPECT_EQ(calibration.command(), std::optional<QString>(QStringLiteral("Piggy#1B04")));
}

// Both texts are static and do not depend on a run.
TEST(OffsetCalibrationTexts, CommandsAndMessage)
{
    EXPECT_EQ(OffsetCalibration::defaultCommand(), QStringLiteral("Qwong#1910"));
    EXPECT_EQ(OffsetCalibration::abortMessage(), QStringLiteral("Sensor error. Cal aborted - default programmed."));
}

} // namespace
