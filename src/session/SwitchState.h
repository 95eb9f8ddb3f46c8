// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/// What the graph loop reads to show the switch output after a switch poll.
struct SwitchPoll {
    qint32 SwitchReading = 0;
    /// The reading, mirrored (16384 - reading) for a reversed rotary sensor.
    qint32 OrientedSwitchReading = 0;
    qint32 HighProximityLevel = 0; ///< the closed point
    qint32 LowProximityLevel = 0;  ///< the open point
    bool isRotary = false;
    bool rotaryReversed = false;
    bool reverseSwitch = false;
};

/// Which item of RgSwitchStatus a switch reading selects.
namespace SwitchState {

/// Open selects item 0, Closed item 1; Unchanged leaves the selection.
enum class Shown { Unchanged, Open, Closed };

/// A rotary reading is closed within half a turn after the closed point and
/// open more than half a turn after the open point (open wins when both
/// hold); each of ReverseSwitch and RotaryReversed inverts the result. A
/// linear sensor whose closed point is at least 0 and open point below 0
/// compares the oriented reading (above closed: closed, below open: open);
/// any other linear sensor compares the raw reading the other way round
/// (below open: closed, above closed: open). ReverseSwitch swaps both.
Shown decide(const SwitchPoll &poll);

} // namespace SwitchState
