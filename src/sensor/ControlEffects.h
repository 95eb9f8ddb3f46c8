// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

/// What an identification does to the type-dependent controls of the main
/// window. An empty value leaves the control as it is; Vee1 is only ever
/// disabled, never enabled again.
struct ControlEffects {
    std::optional<bool> healthTabShown;
    std::optional<bool> Panel19Enabled;
    std::optional<bool> Panel20Enabled;
    std::optional<bool> Outputascount1Enabled;
    std::optional<bool> PWM250Hz1Enabled;
    std::optional<bool> PWM1kHz1Enabled;
    bool Vee1Disabled = false;

    /// These effects followed by later ones: what later sets wins.
    ControlEffects then(const ControlEffects &later) const
    {
        ControlEffects r = *this;
        auto over = [](std::optional<bool> &mine, const std::optional<bool> &theirs) {
            if (theirs)
                mine = theirs;
        };
        over(r.healthTabShown, later.healthTabShown);
        over(r.Panel19Enabled, later.Panel19Enabled);
        over(r.Panel20Enabled, later.Panel20Enabled);
        over(r.Outputascount1Enabled, later.Outputascount1Enabled);
        over(r.PWM250Hz1Enabled, later.PWM250Hz1Enabled);
        over(r.PWM1kHz1Enabled, later.PWM1kHz1Enabled);
        r.Vee1Disabled = Vee1Disabled || later.Vee1Disabled;
        return r;
    }

    bool operator==(const ControlEffects &) const = default;
};
