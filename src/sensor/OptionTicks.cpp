// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionTicks.h"

// Derives the menu ticks from the mode bits. OutputKind0 alone decides between analogue and PWM,
// and OutputKind1 picks the PWM rate, so exactly one of those three ticks is set.
OptionTicks OptionTicks::fromMode(const ModeFlags &mode)
{
    const bool pwm = mode.isSet(ModeFlags::OutputKind0);
    const bool fast = mode.isSet(ModeFlags::OutputKind1);
    OptionTicks t;
    t.AnalogNormal1 = !pwm;
    t.PWM250Hz1 = pwm && !fast;
    t.PWM1kHz1 = pwm && fast;
    t.Vee1 = mode.isSet(ModeFlags::VeeOutput);
    t.Reverse1 = mode.isSet(ModeFlags::ReverseOutput);
    t.StickyPosition1 = mode.isSet(ModeFlags::StickyPosition);
    // One bit feeds both default ticks, which keeps them opposite.
    t.Default11 = !mode.isSet(ModeFlags::SwitchDefault);
    t.Default01 = mode.isSet(ModeFlags::SwitchDefault);
    t.StickySwitch1 = mode.isSet(ModeFlags::StickySwitch);
    t.ReverseSwitch1 = mode.isSet(ModeFlags::ReverseSwitch);
    return t;
}
