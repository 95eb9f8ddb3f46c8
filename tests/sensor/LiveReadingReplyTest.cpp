// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveReadingReply.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Checks how a live reply line is merged into the previous reading, and how a position is mirrored
// for a reversed sensor. Each parse row supplies a reply, the facts about the sensor and the
// complete reading expected afterwards, so fields that must stay untouched are compared as well.
// This printer makes a mismatch readable field by field. It stays in the global namespace, outside
// the unnamed one, because GoogleTest finds it by argument-dependent lookup through LiveReading.
void PrintTo(const LiveReading &r, std::ostream *os)
{
    *os << "{RawPosition " << r.RawPosition << ", CoilA " << r.CoilA << ", CoilB " << r.CoilB << ", Baseline "
        << r.Baseline << ", TemperatureCode " << r.TemperatureCode << ", SignalSum " << r.SignalSum
        << ", Position " << r.Position << ", Strength " << r.Strength << "}";
}

namespace {

using Facts = LiveReadingReply::SensorFacts;

// Distinct values, so that a field the reply does not reach shows as kept.
constexpr LiveReading previous{-11, 12, 13, 14, 15, 16, -17, 18};

// The first flag turns on reading of the coil fields and the second makes Position take CoilA. The
// last two numbers shift the coil difference by third minus fourth, so 32 and 32 cancel out, as do
// 0 and 32 here, where no coils are read.
constexpr Facts fourCoil{false, false, 0, 32};
constexpr Facts twoCoil{true, false, 32, 32};
constexpr Facts proximity{true, true, 32, 32};

struct LiveCase {
    const char *label;
    const char *reply;
    Facts facts;
    LiveReading expected;
};

class LiveReadingParse : public ::testing::TestWithParam<LiveCase>
{
};

// The same previous reading goes into every case, so an expected 12 to 16, -17 or 18 normally
// marks a field that parsing left alone.
TEST_P(LiveReadingParse, GivesTheReadingAfterTheReply)
{
    const LiveCase &c = GetParam();
    EXPECT_EQ(LiveReadingReply::parse(QString::fromLatin1(c.reply), previous, c.facts), c.expected);
}

// Fields are four hex characters at every fifth column, stored left to right until one fails to
// convert; the rest, including the derived values, then keep their previous contents. SignalSum is
// CoilA + CoilB - Baseline. Above 100, Position is the shifted coil difference / SignalSum × 8192,
// truncated. With offsets 0 and 128, coils 512 and 256 and baseline 64, that is (256 - 128) / 704
// × 8192 = 1489, and Strength is 1489² × 7.68e-6 + 704 = 721. At 100 or less, a two-coil sensor
// keeps its Position and its Strength becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, LiveReadingParse,
    ::testing::Values(
        // Only the raw position of a sensor that is not two-coil is read.
        LiveCase{"FourCoilTakesRawPosition", "1234 0000 0000 0000 0000\r", fourCoil,
                 {4660, 12, 13, 14, 15, 16, 4660, 18}},
        LiveCase{"FourCoilIgnoresBadCoilFields", "1234 zzzz\r", fourCoil, {4660, 12, 13, 14, 15, 16, 4660, 18}},
        LiveCase{"TwoCoilWithoutSignalKeepsPosition", "1234 0000 0000 0000 0000\r", twoCoil,
                 {4660, 0, 0, 0, 0, 0, -17, 0}},
        LiveCase{"RawPosition8000Stays32768", "8000\r", fourCoil, {32768, 12, 13, 14, 15, 16, 32768, 18}},
        LiveCase{"RawPosition8001IsMinus32767", "8001\r", fourCoil, {-32767, 12, 13, 14, 15, 16, -32767, 18}},
        LiveCase{"RawPositionFFFFIsMinusOne", "FFFF\r", fourCoil, {-1, 12, 13, 14, 15, 16, -1, 18}},
        LiveCase{"RawPosition7FFFStaysPositive", "7FFF\r", fourCoil, {32767, 12, 13, 14, 15, 16, 32767, 18}},
        LiveCase{"LowerCaseDigits", "abcd 0a0b 0C0d 00ef 01fF", twoCoil,
                 {-21555, 0x0A0B, 0x0C0D, 0xEF, 0x1FF, 5417, -777, 5421}},
        // CoilA 0x300, CoilB 0x100: 512 / 1024 of 8192, and 4096² × 7.68e-6 + 1024.
        LiveCase{"TwoCoilExample", "0000 0300 0100 0000 0123\r", twoCoil, {0, 0x300, 0x100, 0, 0x123, 1024, 4096, 1152}},
        LiveCase{"SeparatorsAreNotExamined", "0000,0300;0100x0000/0123\r", twoCoil,
                 {0, 0x300, 0x100, 0, 0x123, 1024, 4096, 1152}},
        LiveCase{"CharactersAfter24Ignored", "0000 0300 0100 0000 0123 GARBAGE\r", twoCoil,
                 {0, 0x300, 0x100, 0, 0x123, 1024, 4096, 1152}},
        LiveCase{"LeadingLineFeedIsTrimmed", "\n\x01 0000 0300 0100 0000 0123 \r\n", twoCoil,
                 {0, 0x300, 0x100, 0, 0x123, 1024, 4096, 1152}},
        // DEL is not among the trimmed codes: it shifts the fields.
        LiveCase{"DelIsNotTrimmed", "\x7F" "0000 0300 0100 0000 0123\r", twoCoil, previous},
        LiveCase{"BaselineIsSubtracted", "0000 0300 0100 0040 0000", twoCoil, {0, 0x300, 0x100, 0x40, 0, 960, 4369, 1106}},
        LiveCase{"NegativePositionTruncatesTowardZero", "0000 0100 0301 0000 0000", twoCoil,
                 {0, 0x100, 0x301, 0, 0, 1025, -4099, 1154}},
        // 3416 / 4099 × 8192 is 6826.9998 in double; in single precision
        // the quotient rounds up and the position reads 6827.
        LiveCase{"SinglePrecisionQuotient", "0000 0EAD 0156 0000 0000", Facts{true, false, 33, 32},
                 {0, 0xEAD, 0x156, 0, 0, 4099, 6827, 4456}},
        LiveCase{"SystemOffsetBelowNominal", "0000 0200 0100 0040 0000", Facts{true, false, 0, 128},
                 {0, 0x200, 0x100, 0x40, 0, 704, 1489, 721}},
        LiveCase{"SignalSum100KeepsPosition", "0000 0040 0024 0000 0000", twoCoil, {0, 0x40, 0x24, 0, 0, 100, -17, 0}},
        LiveCase{"SignalSum101GivesPosition", "0000 0040 0025 0000 0000", twoCoil,
                 {0, 0x40, 0x25, 0, 0, 101, 2189, 137}},
        LiveCase{"NegativeSignalSumKeepsPosition", "0000 0001 0001 0100 0000", twoCoil, {0, 1, 1, 256, 0, -254, -17, 0}},
        // A baseline that nearly cancels the coils gives a position whose
        // square leaves 32 bits; the strength still grows with it.
        LiveCase{"NearlyCancelledSumSquaresWithoutWrapping", "0000 FFFF 0000 FF9A 0000", twoCoil,
                 {0, 0xFFFF, 0, 0xFF9A, 0, 101, 5315472, 216992684}},
        LiveCase{"ProximityTakesCoilA", "0000 0300 0100 0000 0000", proximity, {0, 0x300, 0x100, 0, 0, 1024, 0x300, 0}},
        LiveCase{"ProximityWithWeakSignal", "0000 0010 0000 0000 0000", proximity, {0, 0x10, 0, 0, 0, 16, 0x10, 0}},
        // A short reply: each field takes what is at its positions.
        LiveCase{"TwoCharacterFieldReadsAsHex", "0000 0300 0100 0000 12", twoCoil,
                 {0, 0x300, 0x100, 0, 0x12, 1024, 4096, 1152}},
        LiveCase{"EmptyTemperatureEndsBeforeSignalSum", "0000 0300 0100 0000\r", twoCoil,
                 {0, 0x300, 0x100, 0, 15, 16, -17, 18}},
        LiveCase{"BadCoilBKeepsTheRest", "0042 0300 01G0 0000 0000", twoCoil, {0x42, 0x300, 13, 14, 15, 16, -17, 18}},
        LiveCase{"SpaceInsideFieldIsBad", "0042 03 0 0100 0000 0000", twoCoil, {0x42, 12, 13, 14, 15, 16, -17, 18}},
        LiveCase{"BadRawPositionChangesNothing", "12X4 0300 0100 0000 0000", twoCoil, previous},
        LiveCase{"EmptyReplyChangesNothing", "\r\n", twoCoil, previous}),
    [](const ::testing::TestParamInfo<LiveCase> &info) { return std::string(info.param.label); });

// The position is given as already parsed, since mirroring is a separate step that parse does not
// apply.
struct OrientedCase {
    const char *label;
    qint32 parsed;
    bool rotaryReversed;
    qint32 expected;
};

class OrientedPosition : public ::testing::TestWithParam<OrientedCase> {};

TEST_P(OrientedPosition, MirroredForAReversedSensor)
{
    EXPECT_EQ(LiveReadingReply::orientedPosition(GetParam().parsed, GetParam().rotaryReversed), GetParam().expected);
}

// A reversed sensor reads 16384 minus the parsed position, so 1000 becomes 15384. Zero becomes
// 16384 and is not wrapped back to 0, so the result can equal a full turn.
INSTANTIATE_TEST_SUITE_P(Positions, OrientedPosition,
                         ::testing::Values(OrientedCase{"NotReversed", 1000, false, 1000},
                                           OrientedCase{"Reversed", 1000, true, 15384},
                                           OrientedCase{"ReversedZeroIsFullTurn", 0, true, 16384}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
