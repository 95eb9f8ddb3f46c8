// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupRules.h"

#include <gtest/gtest.h>

namespace {

// Markers as captured at a line: set points and SwitchOpen sit 9 pixels
// right of it, SwitchClosed 7.
constexpr MarkerState setPointAt(int line)
{
    // The flag says the marker is shown, the number is its left edge: a line at 100 gives {true,
    // 109}.
    return {true, line + 9};
}
constexpr MarkerState switchClosedAt(int line)
{
    return {true, line + 7};
}
constexpr MarkerState switchOpenAt(int line)
{
    return {true, line + 9};
}
// A default-made state stands for a marker not captured; the ProgramEnabled rows rely on that.
constexpr MarkerState Hidden{};

// The other three markers keep their default, so a refusal in a test can be put down to this one
// marker. The three helpers below work alike.
AutoSetupMarkers withMin(MarkerState m)
{
    AutoSetupMarkers markers;
    markers.MinSetPoint = m;
    return markers;
}
AutoSetupMarkers withMax(MarkerState m)
{
    AutoSetupMarkers markers;
    markers.MaxSetPoint = m;
    return markers;
}
AutoSetupMarkers withSwitchClosed(MarkerState m)
{
    AutoSetupMarkers markers;
    markers.SwitchClosed = m;
    return markers;
}
AutoSetupMarkers withSwitchOpen(MarkerState m)
{
    AutoSetupMarkers markers;
    markers.SwitchOpen = m;
    return markers;
}

struct CaptureCase {
    const char *label;
    CaptureButton button;
    // The x at which the line was last drawn; the capture rules work in pixels of the bar, not in
    // sensor positions.
    int lastBarX;
    AutoSetupMarkers markers;
    bool isRotary;
    bool reverseSwitch;
    CaptureDecision expected;
};

// Decisions are compared as a whole, so an accepted one has to carry an empty notice and a refused
// one a left edge of 0.
CaptureDecision accepted(int left)
{
    return {true, left, QString()};
}
CaptureDecision refused(const char *notice)
{
    return {false, 0, QString::fromUtf8(notice)};
}

class CaptureOrder : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureOrder, AcceptsWithMarkerOrRefusesWithNotice)
{
    const CaptureCase &c = GetParam();
    EXPECT_EQ(AutoSetupRules::capture(c.button, c.lastBarX, c.markers, c.isRotary, c.reverseSwitch), c.expected);
}

using B = CaptureButton;

// The maximum needs 18 pixels between the lines: with the minimum's line at 100 its marker starts
// at 109, 117 is refused and 118 accepted. The minimum may share the maximum's line at 200 but not
// pass it, so 201 is refused. A hidden marker does not constrain although it still holds a left
// edge, and on a rotary sensor the set points may stand in either order.
INSTANTIATE_TEST_SUITE_P(
    SetPoints, CaptureOrder,
    ::testing::Values(
        CaptureCase{"MaxWithNoMin", B::BtnSetMax, 50, {}, false, false, accepted(59)},
        CaptureCase{"Max17PixelsRightOfMinRefused", B::BtnSetMax, 117, withMin(setPointAt(100)), false, false,
                    refused("Set a point above the 'Min Set Point'.")},
        CaptureCase{"Max18PixelsRightOfMinAccepted", B::BtnSetMax, 118, withMin(setPointAt(100)), false, false,
                    accepted(127)},
        CaptureCase{"MaxLeftOfHiddenMinAccepted", B::BtnSetMax, 20, withMin({false, 109}), false, false,
                    accepted(29)},
        CaptureCase{"RotaryMaxLeftOfMinAccepted", B::BtnSetMax, 100, withMin(setPointAt(300)), true, false,
                    accepted(109)},
        CaptureCase{"MinOnTheMaxLineAccepted", B::BtnSetMin, 200, withMax(setPointAt(200)), false, false,
                    accepted(209)},
        CaptureCase{"MinOnePixelRightOfMaxRefused", B::BtnSetMin, 201, withMax(setPointAt(200)), false, false,
                    refused("Set a point below the 'Max Set Point'.")},
        CaptureCase{"RotaryMinRightOfMaxAccepted", B::BtnSetMin, 400, withMax(setPointAt(200)), true, false,
                    accepted(409)}),
    [](const auto &info) { return std::string(info.param.label); });

// The limit here is the other marker's left edge, which itself still counts as too close. With the
// low marker at 109 the high point is refused at 109 and accepted at 110; with the high marker at
// 207 the low point is accepted at 206 and refused at 207. Unlike the set points, the order also
// holds for a rotary sensor. A reversed switch swaps Open and Closed in the notice.
INSTANTIATE_TEST_SUITE_P(
    SwitchPoints, CaptureOrder,
    ::testing::Values(
        CaptureCase{"HighWithNoLow", B::BtnClosedSwitchPoint, 50, {}, false, false, accepted(57)},
        CaptureCase{"High9PixelsRightOfLowRefused", B::BtnClosedSwitchPoint, 109, withSwitchOpen(switchOpenAt(100)),
                    false, false, refused("Set a point above the 'Open Switch Point'.")},
        CaptureCase{"High10PixelsRightOfLowAccepted", B::BtnClosedSwitchPoint, 110,
                    withSwitchOpen(switchOpenAt(100)), false, false, accepted(117)},
        CaptureCase{"HighRefusedNamesLowAsClosedWhenReversed", B::BtnClosedSwitchPoint, 100,
                    withSwitchOpen(switchOpenAt(100)), false, true,
                    refused("Set a point above the 'Closed Switch Point'.")},
        CaptureCase{"RotaryHighLeftOfLowRefused", B::BtnClosedSwitchPoint, 40, withSwitchOpen(switchOpenAt(100)), true,
                    false, refused("Set a point above the 'Open Switch Point'.")},
        CaptureCase{"Low6PixelsRightOfHighAccepted", B::BtnOpenSwitchPoint, 206,
                    withSwitchClosed(switchClosedAt(200)), false, false, accepted(215)},
        CaptureCase{"Low7PixelsRightOfHighRefused", B::BtnOpenSwitchPoint, 207, withSwitchClosed(switchClosedAt(200)),
                    false, false, refused("Set a point below the 'Closed Switch Point'.")},
        CaptureCase{"LowRefusedNamesHighAsOpenWhenReversed", B::BtnOpenSwitchPoint, 300,
                    withSwitchClosed(switchClosedAt(200)), false, true,
                    refused("Set a point below the 'Open Switch Point'.")},
        CaptureCase{"LowRightOfHiddenHighAccepted", B::BtnOpenSwitchPoint, 300, withSwitchClosed({false, 207}), false,
                    false, accepted(309)},
        // The set points do not constrain the switching points.
        CaptureCase{"LowRightOfMaxAccepted", B::BtnOpenSwitchPoint, 300, withMax(setPointAt(100)), false, false,
                    accepted(309)}),
    [](const auto &info) { return std::string(info.param.label); });

struct MarkerLeftCase {
    const char *label;
    CaptureButton button;
    int expected;
};

class MarkerLeft : public ::testing::TestWithParam<MarkerLeftCase> {};

// With the line at 100 the left edge is 107 for SwitchClosed and 109 for the other three, the same
// offsets the helpers at the top build in.
TEST_P(MarkerLeft, LiesRightOfTheLine)
{
    EXPECT_EQ(AutoSetupRules::markerLeft(GetParam().button, 100), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerLeft,
                         ::testing::Values(MarkerLeftCase{"MinSetPoint", B::BtnSetMin, 109},
                                           MarkerLeftCase{"MaxSetPoint", B::BtnSetMax, 109},
                                           MarkerLeftCase{"SwitchClosed", B::BtnClosedSwitchPoint, 107},
                                           MarkerLeftCase{"SwitchOpen", B::BtnOpenSwitchPoint, 109}),
                         [](const auto &info) { return std::string(info.param.label); });

struct EnabledCase {
    const char *label;
    // The low point is the SwitchOpen marker and the high point SwitchClosed, as the test below
    // assigns them.
    bool min, max, low, high;
    bool isRotary;
    bool expected;
};

class ProgramEnabled : public ::testing::TestWithParam<EnabledCase> {};

TEST_P(ProgramEnabled, OnlyForACompleteSet)
{
    const EnabledCase &c = GetParam();
    AutoSetupMarkers markers;
    // The four places are in a valid order and stay the same in all rows; what varies is which
    // markers are shown.
    markers.MinSetPoint = c.min ? setPointAt(10) : Hidden;
    markers.MaxSetPoint = c.max ? setPointAt(300) : Hidden;
    markers.SwitchOpen = c.low ? switchOpenAt(100) : Hidden;
    markers.SwitchClosed = c.high ? switchClosedAt(200) : Hidden;
    EXPECT_EQ(AutoSetupRules::programEnabled(markers, c.isRotary), c.expected);
}

// The switching points count as a pair, both or neither, on either kind of sensor. A linear sensor
// treats its set points the same way and needs at least one complete pair, so both set points with
// one switching point are not enough. For a rotary sensor a single set point will do, yet a lone
// switching point still blocks programming, even beside a set point.
INSTANTIATE_TEST_SUITE_P(
    Markers, ProgramEnabled,
    ::testing::Values(EnabledCase{"LinearNothing", false, false, false, false, false, false},
                      EnabledCase{"LinearBothSetPoints", true, true, false, false, false, true},
                      EnabledCase{"LinearOnlyMin", true, false, false, false, false, false},
                      EnabledCase{"LinearOnlyMax", false, true, false, false, false, false},
                      EnabledCase{"LinearBothSwitchPoints", false, false, true, true, false, true},
                      EnabledCase{"LinearAllFour", true, true, true, true, false, true},
                      EnabledCase{"LinearSetPointsAndOneSwitch", true, true, false, true, false, false},
                      EnabledCase{"LinearSwitchesAndOneSetPoint", true, false, true, true, false, false},
                      EnabledCase{"RotaryNothing", false, false, false, false, true, false},
                      EnabledCase{"RotaryOnlyMin", true, false, false, false, true, true},
                      EnabledCase{"RotaryOnlyMax", false, true, false, false, true, true},
                      EnabledCase{"RotaryBothSwitchPoints", false, false, true, true, true, true},
                      EnabledCase{"RotarySwitchesAndOneSetPoint", false, true, true, true, true, true},
                      EnabledCase{"RotaryOnlyLow", false, false, true, false, true, false},
                      EnabledCase{"RotaryMinAndOnlyHigh", true, false, false, true, true, false}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
