// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupRules.h"

namespace AutoSetupRules {

namespace {

// How far right of the captured line each marker's left edge lies; the
// switch markers straddle the line from below the bar.
constexpr int SetPointOffset = 9;
constexpr int SwitchClosedOffset = 7;
constexpr int SwitchOpenOffset = 9;

// The line must clear the captured minimum's marker by these pixels.
constexpr int SetPointClearance = 8;

CaptureDecision accept(CaptureButton button, int lastBarX)
{
    return {true, markerLeft(button, lastBarX), QString()};
}

CaptureDecision refuse(const QString &notice)
{
    return {false, 0, notice};
}

// With a reversed switch the high point carries the open picture and name,
// and the low point the closed one; the notices follow the names the user
// sees, and always state the order the tests require.
QString highPointName(bool reverseSwitch)
{
    return reverseSwitch ? QStringLiteral("Open Switch Point") : QStringLiteral("Closed Switch Point");
}

QString lowPointName(bool reverseSwitch)
{
    return reverseSwitch ? QStringLiteral("Closed Switch Point") : QStringLiteral("Open Switch Point");
}

} // namespace

int markerLeft(CaptureButton button, int lastBarX)
{
    switch (button) {
    case CaptureButton::BtnSetMin:
    case CaptureButton::BtnSetMax:
        return lastBarX + SetPointOffset;
    case CaptureButton::BtnClosedSwitchPoint:
        return lastBarX + SwitchClosedOffset;
    case CaptureButton::BtnOpenSwitchPoint:
        return lastBarX + SwitchOpenOffset;
    }
    return lastBarX;
}

CaptureDecision capture(CaptureButton button, int lastBarX, const AutoSetupMarkers &markers, bool isRotary,
                        bool reverseSwitch)
{
    switch (button) {
    case CaptureButton::BtnSetMax:
        if (!isRotary && markers.MinSetPoint.shown && lastBarX <= markers.MinSetPoint.left + SetPointClearance)
            return refuse(QStringLiteral("Set a point above the 'Min Set Point'."));
        break;
    case CaptureButton::BtnSetMin:
        if (!isRotary && markers.MaxSetPoint.shown && lastBarX >= markers.MaxSetPoint.left - SetPointClearance)
            return refuse(QStringLiteral("Set a point below the 'Max Set Point'."));
        break;
    case CaptureButton::BtnClosedSwitchPoint:
        if (markers.SwitchOpen.shown && markers.SwitchOpen.left >= lastBarX)
            return refuse(QStringLiteral("Set a point above the '%1'.").arg(lowPointName(reverseSwitch)));
        break;
    case CaptureButton::BtnOpenSwitchPoint:
        if (markers.SwitchClosed.shown && markers.SwitchClosed.left <= lastBarX)
            return refuse(QStringLiteral("Set a point below the '%1'.").arg(highPointName(reverseSwitch)));
        break;
    }
    return accept(button, lastBarX);
}

bool programEnabled(const AutoSetupMarkers &markers, bool isRotary)
{
    const bool min = markers.MinSetPoint.shown;
    const bool max = markers.MaxSetPoint.shown;
    const bool low = markers.SwitchOpen.shown;
    const bool high = markers.SwitchClosed.shown;
    const bool switchesPaired = low == high;
    if (isRotary)
        return (min || max || (low && high)) && switchesPaired;
    return ((min && max) || (low && high)) && switchesPaired && min == max;
}

} // namespace AutoSetupRules
