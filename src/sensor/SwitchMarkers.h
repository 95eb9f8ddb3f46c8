// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// Pictures, hints and captions of the Auto Setup switch-point markers. The
/// pictures are file names in the start-up directory.
struct SwitchMarkers {
    QString SwitchClosedPicture;
    QString SwitchClosedHint;
    QString BtnClosedSwitchPointCaption;
    QString SwitchOpenPicture;
    QString SwitchOpenHint;
    QString BtnOpenSwitchPointCaption;

    /// A reversed switch swaps the two markers.
    static SwitchMarkers forReverseSwitch(bool reverseSwitch);

    bool operator==(const SwitchMarkers &) const = default;
};
