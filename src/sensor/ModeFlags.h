// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <array>

/// The sensor's mode byte as eight separate 0/1 values, bit 0 first.
struct ModeFlags {
    enum Bit {
        OutputKind0 = 0,    ///< set: PWM output, clear: analogue
        OutputKind1 = 1,    ///< with OutputKind0: set 1 kHz, clear 250 Hz
        ReverseOutput = 2,
        StickyPosition = 3,
        VeeOutput = 4,
        ReverseSwitch = 5,
        SwitchDefault = 6,  ///< set: switch default closed
        StickySwitch = 7,
    };

    std::array<quint16, 8> bits{};

    quint16 operator[](Bit b) const { return bits[b]; }
    quint16 &operator[](Bit b) { return bits[b]; }
    bool isSet(Bit b) const { return bits[b] != 0; }
    void clear() { bits.fill(0); }

    quint8 byte() const
    {
        quint8 v = 0;
        for (int i = 0; i < 8; ++i)
            v |= quint8((bits[i] & 1) << i);
        return v;
    }
    void setByte(quint8 v)
    {
        for (int i = 0; i < 8; ++i)
            bits[i] = (v >> i) & 1;
    }
    bool operator==(const ModeFlags &) const = default;
};
