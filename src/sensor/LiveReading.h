// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/// The values of the last live-reading reply (the answer to "D"). They keep
/// their values between replies; a reply that is not read completely leaves
/// the values it did not reach unchanged.
struct LiveReading {
    /// Characters 1-4; the position of a sensor that is not two-coil.
    qint32 RawPosition = 0;
    qint32 CoilA = 0;
    qint32 CoilB = 0;
    /// Subtracted from the coil sum.
    qint32 Baseline = 0;
    qint32 TemperatureCode = 0;
    /// CoilA + CoilB - Baseline.
    qint32 SignalSum = 0;
    /// Live position in sensor counts.
    qint32 Position = 0;
    /// Activator strength.
    qint32 Strength = 0;

    bool operator==(const LiveReading &) const = default;
};
