// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Reads the sensor again after a write. The detector is the one reader;
/// the interface lets the writes be tested on their own.
class SensorReader
{
public:
    virtual ~SensorReader() = default;
    /// Detection with SkipIdentify set for the call when skipIdentify
    /// (configuration only), and as it stood otherwise.
    virtual void reread(bool skipIdentify) = 0;
};
