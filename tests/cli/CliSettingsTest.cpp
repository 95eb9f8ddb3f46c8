// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliError.h"
#include "CliSettings.h"
#include "IniFile.h"

#include <gtest/gtest.h>

namespace {

struct SettingsRow {
    const char *label;
    QByteArray text;
    qint32 configOffset;
    std::optional<double> calFac;
    const char *error;
};

class CliSettingsRead : public ::testing::TestWithParam<SettingsRow>
{
};

TEST_P(CliSettingsRead, TakesTheApplicationsValues)
{
    const SettingsRow &row = GetParam();
    IniFile file(row.text);
    const auto settings = file.open();
    try {
        const CliSettings values = CliSettings::read(*settings);
        EXPECT_STREQ(row.error, "");
        EXPECT_EQ(values.ConfigOffset, row.configOffset);
        EXPECT_EQ(values.CalFac, row.calFac);
    } catch (const CliError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(row.error));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CliSettingsRead,
    ::testing::Values(SettingsRow{"Defaults", "ConfigOffset=0\nCalFac=1.0\n", 0, 1.0, ""},
                      SettingsRow{"Absent", "", 0, std::nullopt, ""},
                      SettingsRow{"NegativeOffsetAndScale", "ConfigOffset=-8192\nCalFac=1.5\n", -8192, 1.5, ""},
                      SettingsRow{"OffsetNotAnInteger", "ConfigOffset=12.5\n", 0, std::nullopt,
                                  "setting ConfigOffset '12.5' is not a number"},
                      SettingsRow{"ScaleWithAComma", "CalFac=\"1,5\"\n", 0, std::nullopt,
                                  "setting CalFac '1,5' is not a number"}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
