// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModeFlags.h"

#include <QtGlobal>

/// The sensor's configuration as last read. For a linear sensor the
/// positional fields (Shift, OutputOffset, the two output limits and the two
/// switch points) hold counts with ConfigOffset subtracted; writes add it back.
struct SensorConfig {
    qint32 SystemOffset = 0;
    ModeFlags Mode;
    quint16 DataFilter = 0;
    qint32 Range = 0;
    qint32 Shift = 0;
    qint32 OutputOffset = 0;
    qint32 TopOutputLimit = 0;
    qint32 BottomOutputLimit = 0;
    qint32 ActivatorResponse = 0;
    qint32 DropoutLevel = 0;
    qint32 HighProximityLevel = 0;
    qint32 LowProximityLevel = 0;

    bool operator==(const SensorConfig &) const = default;
};
