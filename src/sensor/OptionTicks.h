// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModeFlags.h"

/// The check marks of the Output Options and Switch Options menus; they
/// always show what the sensor last reported.
struct OptionTicks {
    bool AnalogNormal1 = false;
    bool PWM250Hz1 = false;
    bool PWM1kHz1 = false;
    bool Vee1 = false;
    bool Reverse1 = false;
    bool StickyPosition1 = false;
    bool Default11 = false;
    bool Default01 = false;
    bool StickySwitch1 = false;
    bool ReverseSwitch1 = false;

    static OptionTicks fromMode(const ModeFlags &mode);

    bool operator==(const OptionTicks &) const = default;
};
