// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "UpDown.h"
#include "VoltsEntry.h"

#include <QLineEdit>

namespace {

// Drives the option menus against a simulated sensor and checks both the lines sent and what the
// window shows afterwards. The parameterised cases seed a mode byte and data filter, choose menu
// items in order and compare the closing exchange. The other tests follow the menu ticks, the
// percent or volts layout of the limit rows and the bounds of the up-down controls. Those bounds
// depend on which page shows and menu choices came before, so the order of steps within a test
// matters.
struct OptionCase {
    const char *name;
    quint8 modeByte;
    quint8 dataFilter;
    QList<const char *> items;
    /// The last mode-byte command sent.
    QString command;
};

class OptionItem : public MainWindowFixture, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionItem, WritesTheModeByteAndRereadsWithIdentity)
{
    const OptionCase &c = GetParam();
    start("AAA", 0, [&c](SimConfig &config) {
        config.modeByte = c.modeByte;
        config.dataFilter = c.dataFilter;
    });
    // Each choice builds on the mode byte left by the one before: PWM1kHz1, Vee1 and Default01 end
    // at 0x53, which is 0x03, 0x10 and 0x40 together.
    for (const char *name : c.items)
        choose(name);

    const QStringList lines = sent();
    // Ends the test on a short list, for which the start index below would be negative.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{c.command, "C", "V", "C"}));
    EXPECT_TRUE(window().prompts().history().isEmpty());
}

// A command carries the mode byte and then the data filter, two hex digits each: mode 0x03 with
// filter 1 becomes 0x02 and goes out as Cal#0201. The filter must come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Items, OptionItem,
    ::testing::Values(OptionCase{"Pwm1kHz", 0x00, 1, {"PWM1kHz1"}, "Cal#0301"},
                      // Bit 1 stays set: the low digit carries 2.
                      OptionCase{"AnalogFromPwm1kHz", 0x03, 1, {"AnalogNormal1"}, "Cal#0201"},
                      OptionCase{"AnalogFromPwm250Hz", 0x01, 0, {"AnalogNormal1"}, "Cal#0000"},
                      OptionCase{"PwmVeeDefaultClosed", 0x00, 2, {"PWM1kHz1", "Vee1", "Default01"}, "Cal#5302"},
                      OptionCase{"ReverseOn", 0x00, 1, {"Reverse1"}, "Cal#0401"},
                      OptionCase{"StickyPositionOff", 0x08, 1, {"StickyPosition1"}, "Cal#0001"},
                      OptionCase{"DefaultOpen", 0x40, 1, {"Default11"}, "Cal#0001"},
                      OptionCase{"StickySwitchOn", 0x00, 1, {"StickySwitch1"}, "Cal#8001"},
                      OptionCase{"ReverseSwitchOff", 0x20, 1, {"ReverseSwitch1"}, "Cal#0001"}),
    [](const ::testing::TestParamInfo<OptionCase> &info) { return std::string(info.param.name); });

TEST_F(MainWindowFixture, TicksShowWhatTheSensorReported)
{
    start();
    choose("Reverse1");
    EXPECT_TRUE(item("Reverse1").isChecked());

    choose("StickyPosition1");
    EXPECT_TRUE(item("StickyPosition1").isChecked());
    // 0x04 from Reverse1 plus 0x08 from StickyPosition1; choosing the latter again takes away 0x08
    // alone.
    EXPECT_EQ(simConfig().modeByte, 0x0C);
    choose("StickyPosition1");
    EXPECT_FALSE(item("StickyPosition1").isChecked());
    EXPECT_EQ(simConfig().modeByte, 0x04);
}

TEST_F(MainWindowFixture, OutputKindSwitchesTheLayoutOnBothPages)
{
    start();
    choose("PWM250Hz1");
    // These three rows and the three in the second loop make up all six, so each row is checked in
    // one of the two layouts.
    for (const OutputLimitRow *row : {&manual().topLimitRow(), &manual().dropoutRow(), &autoPage().bottomLimitRow()}) {
        // isHidden() reports the widget's own state, so it also works for rows on a tab page that
        // is not the current one.
        EXPECT_FALSE(row->percentEntry->isHidden());
        EXPECT_FALSE(row->percentUpDown->isHidden());
        EXPECT_FALSE(row->percentLabel->isHidden());
        EXPECT_TRUE(row->voltsEntry->isHidden());
    }
    EXPECT_EQ(manual().LaPwmTop()->text(), QStringLiteral("Top Output Limit (%)"));
    EXPECT_TRUE(item("PWM250Hz1").isChecked());
    EXPECT_FALSE(item("AnalogNormal1").isChecked());

    choose("AnalogNormal1");
    for (const OutputLimitRow *row : {&manual().bottomLimitRow(), &autoPage().topLimitRow(), &autoPage().dropoutRow()}) {
        EXPECT_TRUE(row->percentEntry->isHidden());
        EXPECT_FALSE(row->voltsEntry->isHidden());
        EXPECT_FALSE(row->voltsLabel->isHidden());
    }
}

struct Bounds {
    int shiftMin, shiftMax, rangeMin, rangeMax, switchMin, switchMax;
    QString unit;
};

void expectBounds(ManualSetupPage &page, const Bounds &b)
{
    EXPECT_EQ(page.UDShift()->min(), b.shiftMin);
    EXPECT_EQ(page.UDShift()->max(), b.shiftMax);
    EXPECT_EQ(page.UDRange()->min(), b.rangeMin);
    EXPECT_EQ(page.UDRange()->max(), b.rangeMax);
    for (UpDown *level : {page.UDHSwitchLevel(), page.UDLSwitchLevel()}) {
        EXPECT_EQ(level->min(), b.switchMin);
        EXPECT_EQ(level->max(), b.switchMax);
    }
    EXPECT_EQ(page.lblShift()->text(), b.unit);
    EXPECT_EQ(page.lblRange()->text(), b.unit);
}

TEST_F(MainWindowFixture, RotaryBoundsFollowThePageShowAndTheCountItem)
{
    start("AAD");
    const QString degrees = QStringLiteral("(degrees)");
    // Shown in degrees on entering the page.
    expectBounds(manual(), {0, 360, 10, 360, 0, 359, degrees});
    EXPECT_EQ(manual().Label1()->text(), QStringLiteral("Full scale"));

    choose("Outputascount1");
    EXPECT_TRUE(item("Outputascount1").isChecked());
    expectBounds(manual(), {0, 16384, 4096, 16384, 0, 16384, QString()});
    EXPECT_TRUE(writes().isEmpty());

    // Coming back to the page sets the bounds anew: the range minimum is 1024 now, where the menu
    // item had set 4096.
    showPage("TabSheet6");
    showPage("TabSheet4");
    expectBounds(manual(), {0, 16384, 1024, 16384, 0, 16384, QString()});

    // Unticking the item restores degrees with a shift maximum of 359, not the 360 set on entering
    // the page.
    choose("Outputascount1");
    expectBounds(manual(), {0, 359, 10, 360, 0, 359, degrees});
}

TEST_F(MainWindowFixture, LinearPageShowLeavesTheRotaryRangeAndLabels)
{
    start("AAD");
    // Only the model's type is changed, on a copy; the page takes it up at its next show, hence
    // the two page changes below.
    SensorTypeFlags linear = window().state().Type;
    linear.IsRotary = false;
    window().model().setType(linear);
    showPage("TabSheet6");
    showPage("TabSheet4");
    expectBounds(manual(), {-8192, 8191, 10, 360, -8192, 8191, QStringLiteral("(degrees)")});
    EXPECT_EQ(manual().Label1()->text(), QStringLiteral("Full scale"));
}

} // namespace
