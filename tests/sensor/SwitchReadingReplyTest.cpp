// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwitchReadingReply.h"

#include <gtest/gtest.h>

#include <ostream>

namespace SwitchReadingReply {
// Checks how the text of a switch reply becomes a Reading, with its raw value, its oriented value
// and its history line, or nullopt when the text is not an acceptable hexadecimal number. Each
// SwitchCase hands a reply and two sensor flags to parse() and compares the whole optional result.
// PrintTo stands in the namespace of Reading so that GoogleTest finds it by argument-dependent
// lookup and shows the three values when a comparison fails.
void PrintTo(const Reading &r, std::ostream *os)
{
    *os << "{" << r.SwitchReading << ", " << r.OrientedSwitchReading << ", \"" << r.historyLine.toStdString()
        << "\"}";
}
} // namespace SwitchReadingReply

namespace {

using SwitchReadingReply::Reading;

// The two flags go to parse() separately; the oriented value differs from the raw one only when
// both are true.
struct SensorKind {
    bool isRotary;
    bool rotaryReversed;
};
constexpr SensorKind linearKind{false, false};
constexpr SensorKind rotaryKind{true, false};
constexpr SensorKind reversedRotary{true, true};
// The reversed flag alone means nothing for a linear sensor.
constexpr SensorKind reversedFlagOnly{false, true};

struct SwitchCase {
    // Becomes the test name, so it must be unique and hold only letters, digits and underscores.
    const char *label;
    const char *reply;
    SensorKind sensor;
    // Empty for a reply that must be rejected.
    std::optional<Reading> expected;
};

class SwitchReadingParse : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(SwitchReadingParse, GivesTheValuesAndTheHistoryLine)
{
    const SwitchCase &c = GetParam();
    // An empty optional equals no Reading, so a wrongly accepted reply fails here just as a wrong
    // value does.
    EXPECT_EQ(SwitchReadingReply::parse(QString::fromLatin1(c.reply), c.sensor.isRotary, c.sensor.rotaryReversed),
              c.expected);
}

// The history text is given by hand because it follows the raw value, not the oriented one: "1000"
// on a reversed rotary sensor gives 12288 but the line "4096".
Reading reading(qint32 value, qint32 oriented, const char *history)
{
    return {value, oriented, QString::fromLatin1(history)};
}

// Values above 32767 lose 65536 in these rows: FFFE is 65534 and becomes -2, 12345 is 74565 and
// becomes 9029. The mirror is 16384 minus the value, so 4096 gives 12288 and -2 gives 16386.
INSTANTIATE_TEST_SUITE_P(
    Replies, SwitchReadingParse,
    ::testing::Values(
        SwitchCase{"PositiveValue", "0258\r", linearKind, reading(600, 600, "600")},
        SwitchCase{"FFFEIsMinusTwo", "FFFE\r", linearKind, reading(-2, -2, "-2")},
        SwitchCase{"FFFEOnReversedRotary", "FFFE\r", reversedRotary, reading(-2, 16386, "-2")},
        SwitchCase{"ForwardRotaryIsNotMirrored", "1000\r", rotaryKind, reading(4096, 4096, "4096")},
        SwitchCase{"ReversedRotaryMirrors", "1000\r", reversedRotary, reading(4096, 12288, "4096")},
        SwitchCase{"ReversedFlagWithoutRotary", "1000\r", reversedFlagOnly, reading(4096, 4096, "4096")},
        SwitchCase{"7FFFStaysPositive", "7FFF", linearKind, reading(32767, 32767, "32767")},
        SwitchCase{"8000IsMinus32768", "8000", linearKind, reading(-32768, -32768, "-32768")},
        SwitchCase{"LowerCaseAndShortDigits", "\n fe\r", linearKind, reading(254, 254, "254")},
        SwitchCase{"ZeroOnReversedRotary", "0", reversedRotary, reading(0, 16384, "0")},
        // Longer replies follow the same rule on the whole value.
        SwitchCase{"FiveDigitsLoseOneTurnOf0x10000", "12345", linearKind, reading(0x2345, 0x2345, "9029")},
        SwitchCase{"EightDigitsReadAs32Bits", "FFFFFFFF", linearKind, reading(-1, -1, "-1")},
        // The mirror of the most negative value wraps instead of overflowing.
        SwitchCase{"MirrorWrapsAtTheEnds", "80000000", reversedRotary,
                   reading(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::min() + 16384,
                           "-2147483648")},
        SwitchCase{"NineDigitsAreNotANumber", "123456789", linearKind, std::nullopt},
        SwitchCase{"NotHex", "12G4\r", linearKind, std::nullopt},
        SwitchCase{"InnerSpace", "12 34\r", linearKind, std::nullopt},
        SwitchCase{"Sign", "-12\r", linearKind, std::nullopt},
        SwitchCase{"Prefix", "0x12\r", linearKind, std::nullopt},
        SwitchCase{"Blank", " \r\n", linearKind, std::nullopt},
        SwitchCase{"ErrorReply", "\rWhat?\r", linearKind, std::nullopt}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.label); });

} // namespace
