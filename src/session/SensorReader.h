// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StopToken.h"

#include <QCoroTask>

/// Reads the sensor again after a write. Detection is the one reader; the
/// interface lets the writes be tested on their own.
class SensorReader
{
public:
    virtual ~SensorReader() = default;
    /// The read-out, the configuration only when skipIdentify; true when it
    /// succeeded. The caller holds the link.
    virtual QCoro::Task<bool> reread(bool skipIdentify, StopToken stop) = 0;
};
