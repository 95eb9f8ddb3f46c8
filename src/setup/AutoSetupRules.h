// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// One marker image of the Auto Setup page as the capture rules see it.
struct MarkerState {
    bool shown = false;
    /// Left edge in the group's pixels; only meaningful while shown.
    int left = 0;

    bool operator==(const MarkerState &) const = default;
};

/// The four markers: MinSetPoint and MaxSetPoint above the bar, SwitchClosed
/// (the high switching point, "CalH") and SwitchOpen (the low one, "CalL")
/// below it.
struct AutoSetupMarkers {
    MarkerState MinSetPoint;
    MarkerState MaxSetPoint;
    MarkerState SwitchClosed;
    MarkerState SwitchOpen;
};

/// The four capture buttons.
enum class CaptureButton { BtnSetMin, BtnSetMax, BtnClosedSwitchPoint, BtnOpenSwitchPoint };

/// What a capture button does with the line at LastBarX.
struct CaptureDecision {
    /// Accepted: show the button's marker at markerLeft and store
    /// LastPosition as its captured value. Refused: change nothing and show
    /// notice titled NoticeTitle with an OK button.
    bool accepted = false;
    int markerLeft = 0;
    QString notice;

    bool operator==(const CaptureDecision &) const = default;
};

/// The order rules of the Auto Setup capture buttons, where their markers
/// go, and when "Program Sensor" may be pressed.
namespace AutoSetupRules {

inline const QString NoticeTitle = QStringLiteral("Information");

/// The marker's left edge for a line at lastBarX: + 9 for the set points and
/// SwitchOpen, + 7 for SwitchClosed, so that a set-point marker's centre lies
/// one pixel right of the line.
int markerLeft(CaptureButton button, int lastBarX);

/// Decides a capture. The set points of a linear sensor must keep the
/// maximum at least 18 pixels right of the minimum's line, and the minimum
/// no further right than the maximum's line; a rotary travel may wrap
/// through zero, so its set points are never refused. The switching points
/// are tested for every kind of sensor: the high point must lie more than 9
/// pixels right of the low point's line, the low point less than 7 pixels
/// right of the high point's line. The notice names the markers as a
/// reversed switch labels them.
CaptureDecision capture(CaptureButton button, int lastBarX, const AutoSetupMarkers &markers, bool isRotary,
                        bool reverseSwitch);

/// Whether "Program Sensor" may be pressed, from the markers' visibility
/// alone. A switching point never goes alone; a linear travel needs both
/// set points, a rotary one at least one.
bool programEnabled(const AutoSetupMarkers &markers, bool isRotary);

} // namespace AutoSetupRules
