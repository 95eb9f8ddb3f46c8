// SPDX-License-Identifier: GPL-3.0-or-later
#include "SensorTypeName.h"

namespace {

// Maps a sensor's type code to its display name, flags and control changes. The lookup builds a
// fresh result per call and takes the control part from one of two presets, linear or rotary. It
// keeps no state and touches no widget itself.
ControlEffects linearControls(bool healthShown)
{
    ControlEffects c;
    c.healthTabShown = healthShown;
    // Left unset when the tab is hidden, so codes such as AAA and AAC make no request about this
    // panel instead of disabling it.
    if (healthShown)
        c.Panel19Enabled = true;
    c.Panel20Enabled = true;
    c.Outputascount1Enabled = false;
    return c;
}

ControlEffects rotaryControls(bool pwm1kHzEnabled)
{
    ControlEffects c;
    c.healthTabShown = false;
    c.Panel20Enabled = true;
    c.Outputascount1Enabled = true;
    c.PWM250Hz1Enabled = false;
    // False for AAD and AAE, true for AAG and AAH; the rotary presets differ in nothing else.
    c.PWM1kHz1Enabled = pwm1kHzEnabled;
    c.Vee1Disabled = true;
    return c;
}

} // namespace

SensorTypeInfo SensorTypeName(const QString &typeCode)
{
    SensorTypeInfo info;
    if (typeCode == u"AAA") {
        info.TypeName = QStringLiteral("60mm Verro sensor");
        info.controls = linearControls(false);
    } else if (typeCode == u"AAB" || typeCode == u"AAI") {
        info.TypeName = QStringLiteral("25mm Verro sensor");
        info.controls = linearControls(true);
        info.flags.NominalSystemOffset = 128;
    } else if (typeCode == u"AAC") {
        info.TypeName = QStringLiteral("50mm Verro sensor");
        info.controls = linearControls(false);
    } else if (typeCode == u"AAD" || typeCode == u"AAE") {
        info.TypeName = QStringLiteral("Rotary sensor");
        info.controls = rotaryControls(false);
        info.flags.IsRotary = true;
        // Of the rotary codes only AAE is reversed: its switch reading of 1000 is oriented to
        // 16384 - 1000 = 15384.
        info.flags.RotaryReversed = typeCode == u"AAE";
    } else if (typeCode == u"AAF") {
        info.TypeName = QStringLiteral("Proximity Sensor");
        info.controls = linearControls(true);
        info.flags.IsProximity = true;
    } else if (typeCode == u"AAG" || typeCode == u"AAH") {
        info.TypeName = QStringLiteral("Rotary sensor");
        info.controls = rotaryControls(true);
        info.flags.IsRotary = true;
    }
    return info;
}
