// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigReadout.h"

#include <gtest/gtest.h>

namespace {

using UpDown = ConfigReadout::UpDownValue;
using Limit = ConfigReadout::LimitValue;

// Checks how a held sensor configuration is turned into the values and texts shown to the user.
// Each test fills a SensorConfig, passes it to makeConfigReadout with the type flags, the
// counts-or-degrees choice and the volts per count, and compares parts of the returned
// ConfigReadout. Linear types show counts, while rotary types show degrees unless counts are asked
// for. The mode byte decides the menu ticks, the vee group and the switch markers.
constexpr double verro2CoilVolts = 0.004105571848;
const SensorTypeFlags linear{};
// The flags are set by position, and only the second value tells rotary and rotaryReversed apart.
// Reordering the members of SensorTypeFlags would change these constants without a compile error.
const SensorTypeFlags rotary{true, false, false, 32};
const SensorTypeFlags rotaryReversed{true, true, false, 32};

// Number and text are given separately because they can differ: a range of 40000 has the text
// "40000" but the number -25536.
UpDown upDown(qint16 position, const char *text)
{
    return {position, QString::fromLatin1(text)};
}

TEST(ConfigReadout, LinearSensorShowsSignedCountsAndItsVeeOffset)
{
    SensorConfig c;
    c.Shift = -256;
    // 40000 does not fit 16 signed bits and wraps to 40000 - 65536 = -25536. The low switch point
    // below gets the same count, to show that its text wraps too while the range text does not.
    c.Range = 40000;
    c.OutputOffset = -10;
    c.ActivatorResponse = 300;
    c.HighProximityLevel = -100;
    c.LowProximityLevel = 40000;
    const ConfigReadout r = makeConfigReadout(c, linear, false, verro2CoilVolts);
    EXPECT_EQ(r.shift, upDown(-256, "-256"));
    // The range text is unsigned; the up-down takes the 16-bit signed value.
    EXPECT_EQ(r.range, upDown(-25536, "40000"));
    // The offset is optional, so its presence has to be asserted before it is dereferenced.
    ASSERT_TRUE(r.outputOffset.has_value());
    EXPECT_EQ(*r.outputOffset, upDown(-10, "-10"));
    EXPECT_EQ(r.activatorResponse, upDown(300, "300"));
    EXPECT_EQ(r.highSwitch, upDown(-100, "-100"));
    // Switch points are shown as 16-bit signed text.
    EXPECT_EQ(r.lowSwitch, upDown(-25536, "-25536"));
    EXPECT_FALSE(r.rangeInCounts);
}

// The percentage is the count in 1024ths, rounded: 512 gives 50, and 1023 gives 99.9, shown as
// 100. It is not capped, so 16384 gives 1600. The voltage is count times volts per count, such as
// 1023 * 0.004105571848 = 4.20. A count of -1 is taken as 4294967295, which gives 419430400
// percent.
TEST(ConfigReadout, OutputLimitsInPercentAndVolts)
{
    const struct {
        qint32 count;
        double voltsPerCount;
        Limit expected;
    } cases[] = {
        {512, verro2CoilVolts, {50, QStringLiteral("2.10")}},
        {1023, verro2CoilVolts, {100, QStringLiteral("4.20")}},
        {0, verro2CoilVolts, {0, QStringLiteral("0.00")}},
        {16384, 0.000341796875, {1600, QStringLiteral("5.60")}},
        // A limit below ConfigOffset reads as a huge unsigned count.
        {-1, verro2CoilVolts, {419430400, QStringLiteral("1.763E+07")}},
    };
    for (const auto &c : cases) {
        SensorConfig config;
        // The same count goes into all three limits, because top, bottom and dropout must be
        // converted alike.
        config.TopOutputLimit = c.count;
        config.BottomOutputLimit = c.count;
        config.DropoutLevel = c.count;
        const ConfigReadout r = makeConfigReadout(config, linear, false, c.voltsPerCount);
        EXPECT_EQ(r.top, c.expected) << c.count;
        EXPECT_EQ(r.bottom, c.expected) << c.count;
        EXPECT_EQ(r.dropout, c.expected) << c.count;
    }
}

// One rotary configuration in held counts, with the up-down values expected for it. The held
// switch points are already mirrored for a reversed type, so the readout must not mirror them
// again.
struct RotaryCase {
    const char *label;
    SensorTypeFlags type;
    bool outputAsCount;
    qint32 range, shift, high, low;
    UpDown expectedRange, expectedShift, expectedHigh, expectedLow;
    // True only where degrees were wanted but the range is zero. A readout in counts that was
    // asked for through outputAsCount leaves it false.
    bool rangeInCounts;
};

class RotaryReadout : public ::testing::TestWithParam<RotaryCase>
{
};

TEST_P(RotaryReadout, ShowsDegreesOrCountsAndLeavesTheVeeOffset)
{
    const RotaryCase &c = GetParam();
    SensorConfig config;
    config.Range = c.range;
    config.Shift = c.shift;
    config.TopOutputLimit = 1024;
    config.BottomOutputLimit = 0;
    // Not zero, so that the missing offset in the readout comes from the rotary type and not from
    // an empty value.
    config.OutputOffset = 77;
    config.HighProximityLevel = c.high;
    config.LowProximityLevel = c.low;
    const ConfigReadout r = makeConfigReadout(config, c.type, c.outputAsCount, 0.005390625);
    EXPECT_EQ(r.range, c.expectedRange);
    EXPECT_EQ(r.shift, c.expectedShift);
    EXPECT_EQ(r.highSwitch, c.expectedHigh);
    EXPECT_EQ(r.lowSwitch, c.expectedLow);
    EXPECT_EQ(r.rangeInCounts, c.rangeInCounts);
    EXPECT_FALSE(r.outputOffset.has_value());
}

// Range and degrees are inversely related: 8192 shows 180 and 4096 shows 360, which is why zero
// cannot be converted. Switch points are scaled by 16384 counts to a full turn, so 4096 shows 90
// and 12288 shows 270. The shift has another scale: 16384 shows 90 in the first row.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotaryReadout,
    ::testing::Values(
        RotaryCase{"Degrees", rotary, false, 8192, 16384, 4096, 12288, upDown(180, "180"), upDown(90, "90"),
                   upDown(90, "90"), upDown(270, "270"), false},
        // An AAE sensor holds 4096/12288 received as 12288/4096.
        RotaryCase{"ReversedDegrees", rotaryReversed, false, 4096, 0, 12288, 4096, upDown(360, "360"),
                   upDown(0, "0"), upDown(270, "270"), upDown(90, "90"), false},
        RotaryCase{"Counts", rotaryReversed, true, 8192, 16384, 12288, 4096, upDown(8192, "8192"),
                   upDown(16384, "16384"), upDown(12288, "12288"), upDown(4096, "4096"), false},
        // A zero range has no span in degrees: range and shift show counts,
        // the switch points still degrees.
        RotaryCase{"ZeroRange", rotary, false, 0, 2048, 4096, 0, upDown(0, "0"), upDown(2048, "2048"),
                   upDown(90, "90"), upDown(0, "0"), true}),
    [](const ::testing::TestParamInfo<RotaryCase> &info) { return std::string(info.param.label); });

// The two low bits together pick one of the first three ticks: 0 and 2 the first, 1 the second, 3
// the third. Bit 6 moves the tick between the seventh and eighth places, so one of that pair is
// set in each row. The remaining bits each switch a single tick on.
TEST(ConfigReadout, MenuTicksFollowTheModeByte)
{
    const struct {
        quint8 mode;
        OptionTicks ticks;
    } cases[] = {
        {0x00, {true, false, false, false, false, false, true, false, false, false}},
        {0x01, {false, true, false, false, false, false, true, false, false, false}},
        {0x03, {false, false, true, false, false, false, true, false, false, false}},
        // Bit 1 alone still means analogue output.
        {0x02, {true, false, false, false, false, false, true, false, false, false}},
        {0x10, {true, false, false, true, false, false, true, false, false, false}},
        {0x04, {true, false, false, false, true, false, true, false, false, false}},
        {0x08, {true, false, false, false, false, true, true, false, false, false}},
        {0x40, {true, false, false, false, false, false, false, true, false, false}},
        {0x80, {true, false, false, false, false, false, true, false, true, false}},
        {0x20, {true, false, false, false, false, false, true, false, false, true}},
    };
    for (const auto &c : cases) {
        SensorConfig config;
        config.Mode.setByte(c.mode);
        // The cast makes a failure print the mode as a number, since a quint8 would be streamed as
        // a character.
        EXPECT_EQ(makeConfigReadout(config, linear, false, verro2CoilVolts).ticks, c.ticks) << int(c.mode);
    }
}

TEST(ConfigReadout, VeeGroupFollowsTheVeeBitAndDataFilterIsShown)
{
    SensorConfig config;
    config.DataFilter = 3;
    // A fresh configuration has the vee bit clear, so this covers the disabled state before 0x10
    // sets that bit alone.
    EXPECT_FALSE(makeConfigReadout(config, linear, false, verro2CoilVolts).veeGroupEnabled);
    config.Mode.setByte(0x10);
    const ConfigReadout r = makeConfigReadout(config, linear, false, verro2CoilVolts);
    EXPECT_TRUE(r.veeGroupEnabled);
    EXPECT_EQ(r.dataFilter, 3);
}

TEST(ConfigReadout, ReverseSwitchSwapsTheMarkers)
{
    const QString closed = QStringLiteral("Closed Switch Point");
    const QString open = QStringLiteral("Open Switch Point");
    // Each marker is a picture followed by two texts. Both texts must change places along with the
    // picture, or a marker would be labelled as the opposite switch point.
    const SwitchMarkers normal{QStringLiteral("closed.jpg"), closed, closed, QStringLiteral("open.jpg"), open, open};
    const SwitchMarkers swapped{QStringLiteral("open.jpg"), open, open, QStringLiteral("closed.jpg"), closed, closed};

    SensorConfig config;
    EXPECT_EQ(makeConfigReadout(config, linear, false, verro2CoilVolts).markers, normal);
    config.Mode[ModeFlags::ReverseSwitch] = 1;
    EXPECT_EQ(makeConfigReadout(config, linear, false, verro2CoilVolts).markers, swapped);
}

} // namespace
