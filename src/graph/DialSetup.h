// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class TEightCoilDisplay;
struct SensorConfig;

/// What the dial of a rotary sensor is given before it shows values: where
/// the output range starts and how far it reaches, in degrees, the switch
/// points in angle counts, and the output limits and offset in raw counts.
struct DialSetup {
    qint32 shift = 0;
    qint32 range = 0;
    qint32 openSwitch = 0;
    qint32 closedSwitch = 0;
    qint32 low = 0;
    qint32 high = 0;
    qint16 offset = 0;

    bool operator==(const DialSetup &) const = default;

    /// With output shown as a count, the range and shift are worked out in
    /// degrees from the configuration (ConversionError for a Range of 0);
    /// otherwise they are the up-downs' positions taken as signed 16-bit.
    static DialSetup from(const SensorConfig &config, bool outputAsCount, int udShiftPosition,
                          int udRangePosition);

    /// SetShift, SetRange, SetOpenSw, SetClosedSw, SetLow, SetHigh and
    /// SetOffset, in that order.
    void applyTo(TEightCoilDisplay &dial) const;
};
