// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandEcho.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Table test of which command texts count as echoed. The rows agree with comparing the whole text
// with "0", character by character, rather than with a list of known commands. The text is never
// trimmed first, so a leading space or carriage return decides the result.
struct EchoCase {
    const char *label;
    QString commandText;
    bool echoed;
};

class CommandEchoRule : public ::testing::TestWithParam<EchoCase>
{
};

TEST_P(CommandEchoRule, EchoesTextsGreaterThanZero)
{
    const EchoCase &c = GetParam();
    EXPECT_EQ(CommandEcho::isEchoed(c.commandText), c.echoed);
}

// A first character other than '0' settles the comparison: '/' is one code below '0', so "/Piggy"
// is not echoed however long it is. "00" and "0 " start with "0" and are longer, which makes them
// greater.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandEchoRule,
    ::testing::Values(EchoCase{"PollZero", QStringLiteral("0"), false},
                      EchoCase{"Empty", QString(), false},
                      EchoCase{"LongerThanZero", QStringLiteral("00"), true},
                      EchoCase{"ZeroWithSpace", QStringLiteral("0 "), true},
                      EchoCase{"One", QStringLiteral("1"), true},
                      EchoCase{"Letter", QStringLiteral("V"), true},
                      EchoCase{"LowerCase", QStringLiteral("d"), true},
                      EchoCase{"WriteCommand", QStringLiteral("CalR1234"), true},
                      EchoCase{"HashBelowZero", QStringLiteral("#"), false},
                      EchoCase{"SlashBelowZero", QStringLiteral("/Piggy"), false},
                      EchoCase{"LeadingSpace", QStringLiteral(" V"), false},
                      EchoCase{"CarriageReturn", QStringLiteral("\r"), false},
                      EchoCase{"NonAscii", QStringLiteral(u"\u00e9"), true}),
    [](const ::testing::TestParamInfo<EchoCase> &info) { return std::string(info.param.label); });

} // namespace
