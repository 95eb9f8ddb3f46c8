// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OptionTicks.h"
#include "SensorConfig.h"
#include "SensorIdentity.h"
#include "SwitchMarkers.h"

#include <QString>
#include <optional>

/// What the configuration controls show of a stored configuration.
struct ConfigReadout {
    /// An up-down's position (the value as 16-bit signed) and its entry's text.
    struct UpDownValue {
        qint16 position = 0;
        QString text;
        bool operator==(const UpDownValue &) const = default;
    };
    /// An output limit as a whole percent (both percent up-downs) and as
    /// volts text (both volts entries).
    struct LimitValue {
        int percent = 0;
        QString volts;
        bool operator==(const LimitValue &) const = default;
    };

    /// VeeGroup and BtnSetOutputOffset enabled.
    bool veeGroupEnabled = false;
    quint16 dataFilter = 0;

    UpDownValue shift;
    UpDownValue range;
    /// True when a rotary sensor's range and shift are shown in counts
    /// although degrees were asked for: a Range of 0 has no span in degrees.
    bool rangeInCounts = false;
    /// Linear sensors only; a rotary sensor leaves the Vee offset controls be.
    std::optional<UpDownValue> outputOffset;

    LimitValue top;
    LimitValue bottom;
    LimitValue dropout;
    UpDownValue activatorResponse;

    UpDownValue highSwitch;
    UpDownValue lowSwitch;

    OptionTicks ticks;
    SwitchMarkers markers;

    bool operator==(const ConfigReadout &) const = default;
};

/// The readout of config as stored (offsets already applied) for a sensor
/// of the given type, in counts or degrees by the Output as count tick.
ConfigReadout makeConfigReadout(const SensorConfig &config, const SensorTypeFlags &type, bool outputAsCount,
                                double voltsPerCount);
