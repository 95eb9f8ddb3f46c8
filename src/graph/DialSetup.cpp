// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialSetup.h"

#include "RotaryCalcs.h"
#include "SensorConfig.h"
#include "TEightCoilDisplay.h"

// Collects a dial's settings from the sensor configuration, then hands them over in one go. Only
// the start and span of the range depend on how output is shown; the switch points, limits and
// offset come from the configuration either way.
DialSetup DialSetup::from(const SensorConfig &config, bool outputAsCount, int udShiftPosition, int udRangePosition)
{
    DialSetup setup;
    if (outputAsCount) {
        const RotaryCalcs::Degrees degrees =
            RotaryCalcs::CountsToDegrees(quint32(config.Range), config.Shift, config.OutputOffset,
                                         quint32(config.TopOutputLimit), quint32(config.BottomOutputLimit));
        setup.shift = degrees.start;
        setup.range = degrees.span;
    } else {
        // The cast keeps the low 16 bits: a position of 300 stays 300, while 40000 becomes 40000 -
        // 65536 = -25536.
        setup.shift = qint16(udShiftPosition);
        setup.range = qint16(udRangePosition);
    }
    setup.openSwitch = config.LowProximityLevel;
    setup.closedSwitch = config.HighProximityLevel;
    setup.low = config.BottomOutputLimit;
    setup.high = config.TopOutputLimit;
    setup.offset = qint16(config.OutputOffset);
    return setup;
}

void DialSetup::applyTo(TEightCoilDisplay &dial) const
{
    dial.SetShift(shift);
    dial.SetRange(range);
    dial.SetOpenSw(openSwitch);
    dial.SetClosedSw(closedSwitch);
    dial.SetLow(low);
    dial.SetHigh(high);
    dial.SetOffset(offset);
}
