// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowName.h"
#include "SensorTypeName.h"

#include <gtest/gtest.h>

namespace {

// Checks the lookup from a sensor type code to a display name, a set of control effects and a set
// of flags, with one table row per code. Each row runs through SensorTypeTable, which builds the
// expected ControlEffects and SensorTypeFlags from it and compares them with what SensorTypeName
// returned. An empty optional in an effect column means that the code leaves that control as it
// is, which is not the same as false, which turns it off. A separate test covers merging two sets
// of effects with then().
constexpr std::optional<bool> unchanged = std::nullopt;

// Rows fill these fields by position, so a field added in the middle shifts the values of every
// row after it.
struct TypeRow {
    const char *code;
    const char *name;
    std::optional<bool> healthShown, panel19, panel20, outputAsCount, pwm250, pwm1k;
    bool veeDisabled;
    bool rotary, reversed, proximity;
    // 128 for AAB and AAI, 32 for the other rows, unknown codes included.
    int nominalOffset;
};

class SensorTypeTable : public ::testing::TestWithParam<TypeRow>
{
};

TEST_P(SensorTypeTable, GivesNameFlagsAndControlEffects)
{
    const TypeRow &r = GetParam();
    const SensorTypeInfo info = SensorTypeName(QString::fromLatin1(r.code));
    EXPECT_EQ(info.TypeName, QString::fromLatin1(r.name));

    ControlEffects c;
    c.healthTabShown = r.healthShown;
    c.Panel19Enabled = r.panel19;
    c.Panel20Enabled = r.panel20;
    c.Outputascount1Enabled = r.outputAsCount;
    c.PWM250Hz1Enabled = r.pwm250;
    c.PWM1kHz1Enabled = r.pwm1k;
    c.Vee1Disabled = r.veeDisabled;
    EXPECT_EQ(info.controls, c);

    // The outer parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(info.flags, (SensorTypeFlags{r.rotary, r.reversed, r.proximity, r.nominalOffset}));
}

// GoogleTest wants unique, non-empty test names of letters, digits and underscores, so rowName has
// to give "" and "AAB " names of their own, apart from "AAB".
INSTANTIATE_TEST_SUITE_P(
    Codes, SensorTypeTable,
    ::testing::Values(
        TypeRow{"AAA", "60mm Verro sensor", false, unchanged, true, false, unchanged, unchanged, false, false, false, false, 32},
        TypeRow{"AAB", "25mm Verro sensor", true, true, true, false, unchanged, unchanged, false, false, false, false, 128},
        TypeRow{"AAI", "25mm Verro sensor", true, true, true, false, unchanged, unchanged, false, false, false, false, 128},
        TypeRow{"AAC", "50mm Verro sensor", false, unchanged, true, false, unchanged, unchanged, false, false, false, false, 32},
        TypeRow{"AAD", "Rotary sensor", false, unchanged, true, true, false, false, true, true, false, false, 32},
        TypeRow{"AAE", "Rotary sensor", false, unchanged, true, true, false, false, true, true, true, false, 32},
        TypeRow{"AAF", "Proximity Sensor", true, true, true, false, unchanged, unchanged, false, false, false, true, 32},
        TypeRow{"AAG", "Rotary sensor", false, unchanged, true, true, false, true, true, true, false, false, 32},
        TypeRow{"AAH", "Rotary sensor", false, unchanged, true, true, false, true, true, true, false, false, 32},
        // Codes are compared exactly: anything else changes no control.
        TypeRow{"", "", unchanged, unchanged, unchanged, unchanged, unchanged, unchanged, false, false, false, false, 32},
        TypeRow{"aab", "", unchanged, unchanged, unchanged, unchanged, unchanged, unchanged, false, false, false, false, 32},
        TypeRow{"AAB ", "", unchanged, unchanged, unchanged, unchanged, unchanged, unchanged, false, false, false, false, 32},
        TypeRow{"AAZ", "", unchanged, unchanged, unchanged, unchanged, unchanged, unchanged, false, false, false, false, 32}),
    [](const auto &info) { return rowName(info.param.code); });

TEST(ControlEffects, LaterEffectsWinAndVeeStaysDisabled)
{
    ControlEffects first;
    first.PWM250Hz1Enabled = true;
    first.PWM1kHz1Enabled = true;
    first.Vee1Disabled = true;
    ControlEffects later;
    later.PWM250Hz1Enabled = false;

    // later sets only PWM250Hz1Enabled: its false replaces the true of first, while the empty
    // PWM1kHz1Enabled lets the earlier true through.
    const ControlEffects both = first.then(later);
    EXPECT_EQ(both.PWM250Hz1Enabled, false);
    EXPECT_EQ(both.PWM1kHz1Enabled, true);
    EXPECT_TRUE(both.Vee1Disabled);
}

} // namespace
