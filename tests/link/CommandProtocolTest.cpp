// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandProtocol.h"
#include "RowName.h"

#include <gtest/gtest.h>

namespace {

using namespace CommandProtocol;

// Pins the exact texts that the CommandProtocol functions build and accept, from calibration
// commands to terminal input and hex numbers. Each table is a struct of inputs with the expected
// result; a parameterised test calls the function once per row, and a lambda makes the test name
// from the row. The functions get plain values and the tests share no state, so rows can be added
// in any order. Row names must be unique within their suite and hold only characters that gtest
// allows, which is why command texts pass through rowName.
struct CalCase {
    char letter;
    qint32 value;
    const char *expected;
};

class CalCommand : public ::testing::TestWithParam<CalCase> {};

// The value becomes four upper-case hex digits, padded with zeros. A value that does not fit is
// cut to its low sixteen bits, not refused.
TEST_P(CalCommand, KeepsLowSixteenBitsAsFourDigits)
{
    EXPECT_EQ(calCommand(GetParam().letter, GetParam().value), QLatin1String(GetParam().expected));
}

// Negative values appear in two's complement: -10 is FFFFFFF6, cut to FFF6. 70000 is 65536 + 4464,
// and 4464 is 1170 in hex. As -1 and 65535 both give FFFF, the sign cannot be told from the
// command.
INSTANTIATE_TEST_SUITE_P(CommandProtocol, CalCommand,
                         ::testing::Values(CalCase{'R', 0, "CalR0000"}, CalCase{'S', 255, "CalS00FF"},
                                           CalCase{'O', -1, "CalOFFFF"}, CalCase{'T', -10, "CalTFFF6"},
                                           CalCase{'B', 16384, "CalB4000"}, CalCase{'A', 65535, "CalAFFFF"},
                                           CalCase{'D', 65536, "CalD0000"}, CalCase{'H', 70000, "CalH1170"},
                                           CalCase{'L', 0xABCDE, "CalLBCDE"}),
                         [](const auto &info) { return rowName(info.param.expected); });

struct ModeCase {
    quint8 modeByte;
    quint16 filter;
    const char *expected;
};

class ModeByteCommand : public ::testing::TestWithParam<ModeCase> {};

// The four characters after "Cal#" are the high nibble, the low nibble, a zero and the filter:
// 0x25 with filter 2 gives 2, 5, 0, 2.
TEST_P(ModeByteCommand, HighNibbleLowNibbleZeroFilter)
{
    EXPECT_EQ(modeByteCommand(GetParam().modeByte, GetParam().filter), QLatin1String(GetParam().expected));
}

// 0x25: ReverseSwitch, ReverseOutput and OutputKind bit 0. 0x53: PWM 1 kHz,
// Vee output and switch default closed.
INSTANTIATE_TEST_SUITE_P(CommandProtocol, ModeByteCommand,
                         ::testing::Values(ModeCase{0x25, 2, "Cal#2502"}, ModeCase{0x53, 2, "Cal#5302"},
                                           ModeCase{0x00, 0, "Cal#0000"}, ModeCase{0xFF, 3, "Cal#FF03"},
                                           ModeCase{0xA0, 1, "Cal#A001"}),
                         [](const auto &info) { return rowName(info.param.expected); });

// The commands are cut by position. The text starts with five characters, "20 , ", followed by ten
// groups of four digits with a blank between them: 5 + 40 + 9 = 54. Group k, counted from 0,
// starts at 5 + 5k, so the last takes positions 50 to 53. The order of the groups alone decides
// which command each value goes to.
TEST(CommandProtocol, ConfigTextGivesTenCommandsFromFixedPositions)
{
    const QString reply = QStringLiteral("20 , 2502 0800 FFF6 0010 03FF 0040 0100 0200 0300 0040");
    ASSERT_EQ(reply.size(), 54);
    const QStringList expected = {"Cal#2502", "CalR0800", "CalSFFF6", "CalO0010", "CalT03FF",
                                  "CalB0040", "CalA0100", "CalD0200", "CalH0300", "CalL0040"};
    EXPECT_EQ(configTextCommands(reply), expected);
    // A carriage return at the end makes 55 characters and must change nothing.
    EXPECT_EQ(configTextCommands(reply + QStringLiteral("\r")), expected);
}

// With 53 characters nine groups are whole and the last is "004". The result is still an empty
// list, not nine commands, so a cut reply cannot lead to a partly written configuration.
TEST(CommandProtocol, TruncatedConfigTextWritesNothing)
{
    const QString reply = QStringLiteral("20 , 2502 0800 FFF6 0010 03FF 0040 0100 0200 0300 0040");
    EXPECT_TRUE(configTextCommands(reply.left(53)).isEmpty());
    EXPECT_TRUE(configTextCommands(QString()).isEmpty());
}

// The factor is two upper-case hex digits before a fixed "04": 27 is 1B and 40 is 28.
TEST(CommandProtocol, PiggyCommandCarriesTwoDigitFactor)
{
    EXPECT_EQ(piggyCommand(27), QStringLiteral("Piggy#1B04"));
    EXPECT_EQ(piggyCommand(40), QStringLiteral("Piggy#2804"));
    EXPECT_EQ(piggyCommand(0), QStringLiteral("Piggy#0004"));
    EXPECT_EQ(piggyCommand(255), QStringLiteral("Piggy#FF04"));
    // Two digits hold 0 to 255. Outside that range there is no command, whereas calCommand would
    // cut the value.
    EXPECT_FALSE(piggyCommand(256).has_value());
    EXPECT_FALSE(piggyCommand(-1).has_value());
}

// The label is kept apart from the text because a text can be empty or contain "#" or "/", which
// gtest does not accept in a name.
struct TerminalCase {
    const char *label;
    const char *text;
    bool sendable;
};

class TerminalCommand : public ::testing::TestWithParam<TerminalCase> {};

// Length 1 or 8 passes whatever the characters are in these rows; other lengths pass when the text
// begins with "Piggy", in exactly this case.
TEST_P(TerminalCommand, OneOrEightCharactersOrPiggy)
{
    EXPECT_EQ(isTerminalCommandSendable(QString::fromLatin1(GetParam().text)), GetParam().sendable);
}

INSTANTIATE_TEST_SUITE_P(CommandProtocol, TerminalCommand,
                         ::testing::Values(TerminalCase{"OneCharacter", "V", true},
                                           TerminalCase{"EightCharacters", "CalR0800", true},
                                           TerminalCase{"Piggy", "Piggy", true},
                                           TerminalCase{"PiggySlash", "Piggy/AB12", true},
                                           TerminalCase{"PiggyOfAnyLength", "Piggy#1B04xyz", true},
                                           TerminalCase{"ThreeCharacters", "Cal", false},
                                           TerminalCase{"Empty", "", false},
                                           TerminalCase{"NineCharacters", "CalR08000", false},
                                           TerminalCase{"PiggyInLowerCase", "piggy", false}),
                         [](const auto &info) { return std::string(info.param.label); });

struct HexCase {
    const char *label;
    const char *text;
    std::optional<qint32> value;
};

class HexValue : public ::testing::TestWithParam<HexCase> {};

// Compares optionals, so a failed parse is distinct from a parsed zero.
TEST_P(HexValue, ParsesDigitsOrFails)
{
    EXPECT_EQ(hexValue(QString::fromLatin1(GetParam().text)), GetParam().value);
}

// Eight digits fill 32 bits, so FFFFFFFF wraps to -1, and a ninth digit fails. A leading blank, a
// sign and "0x" are refused although strtol would take them, so the function cannot simply hand
// its text to such a parser.
INSTANTIATE_TEST_SUITE_P(CommandProtocol, HexValue,
                         ::testing::Values(HexCase{"FourDigits", "0800", 0x800}, HexCase{"AllF", "FFFF", 0xFFFF},
                                           HexCase{"LowerCase", "ff", 255}, HexCase{"TwoDigits", "20", 32},
                                           HexCase{"EightDigitsWrap", "FFFFFFFF", -1},
                                           HexCase{"Empty", "", std::nullopt},
                                           HexCase{"NotADigit", "12G4", std::nullopt},
                                           HexCase{"LeadingBlank", " 12", std::nullopt},
                                           HexCase{"Sign", "-1", std::nullopt},
                                           HexCase{"Prefix", "0x10", std::nullopt},
                                           HexCase{"NineDigits", "123456789", std::nullopt}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
