// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConversionError.h"
#include "DialSetup.h"
#include "SensorConfig.h"
#include "TEightCoilDisplay.h"

#include <gtest/gtest.h>

namespace {

// Checks how a dial's settings are worked out from a sensor configuration and two up-down
// positions, and how they reach the dial. With the output shown as a count, the degrees come from
// Range and Shift; otherwise the up-down positions are used. The table starts from this
// configuration and varies the offset, and later tests cover a zero range and the transfer to a
// real dial.
SensorConfig rotaryConfig()
{
    SensorConfig config;
    config.Range = 8192;
    config.Shift = 16384;
    config.TopOutputLimit = 1024;
    config.BottomOutputLimit = 0;
    config.LowProximityLevel = 4096;
    config.HighProximityLevel = 12288;
    config.OutputOffset = 5;
    return config;
}

struct SetupCase {
    const char *label;
    bool outputAsCount;
    int udShift;
    int udRange;
    qint32 outputOffset;
    // In order: shift, range, open switch, closed switch, low and high output, offset.
    DialSetup expected;
};

class DialSetupTable : public ::testing::TestWithParam<SetupCase> {};

TEST_P(DialSetupTable, FromTheConfigurationAndTheUpDowns)
{
    const SetupCase &c = GetParam();
    SensorConfig config = rotaryConfig();
    config.OutputOffset = c.outputOffset;
    EXPECT_EQ(DialSetup::from(config, c.outputAsCount, c.udShift, c.udRange), c.expected);
}

// Signed 16-bit reading turns 65535 into -1, and 65546 into 10 because 65536 drops out.
INSTANTIATE_TEST_SUITE_P(
    Sources, DialSetupTable,
    ::testing::Values(
        // Range 8192 and Shift 16384 over the whole output: 180 degrees from 90.
        SetupCase{"OutputAsCountWorksOutDegrees", true, 45, 270, 5, {90, 180, 4096, 12288, 0, 1024, 5}},
        SetupCase{"UpDownPositionsOtherwise", false, 45, 270, 5, {45, 270, 4096, 12288, 0, 1024, 5}},
        SetupCase{"PositionsTakenAsSigned16Bit", false, 65535, 65536 + 10, 5, {-1, 10, 4096, 12288, 0, 1024, 5}},
        SetupCase{"OffsetTakenAsSigned16Bit", false, 0, 360, 0xFFFF, {0, 360, 4096, 12288, 0, 1024, -1}}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(DialSetup, ZeroRangeShownAsCountCannotBeConverted)
{
    SensorConfig config = rotaryConfig();
    config.Range = 0;
    EXPECT_THROW(DialSetup::from(config, true, 0, 360), ConversionError);
    // The same zero does no harm here, as the range then comes from the up-down position, 360.
    EXPECT_NO_THROW(DialSetup::from(config, false, 0, 360));
}

TEST(DialSetup, AppliedToTheDial)
{
    TEightCoilDisplay dial;
    dial.resize(210, 210);
    dial.Resize();
    // The seven values all differ, so two settings exchanged on the way to the dial would show.
    const DialSetup setup{90, 180, 4096, 12288, 100, 900, -3};
    setup.applyTo(dial);
    EXPECT_EQ(dial.Shift(), 90);
    EXPECT_EQ(dial.Range(), 180);
    EXPECT_EQ(dial.OpenSwitch(), 4096);
    EXPECT_EQ(dial.ClosedSwitch(), 12288);
    EXPECT_EQ(dial.VLow(), 100);
    EXPECT_EQ(dial.VHigh(), 900);
    EXPECT_EQ(dial.Offset(), -3);
    // 1024 / (900 - 100) = 1.28.
    EXPECT_DOUBLE_EQ(dial.CountScale(), 1.28);
}

} // namespace
