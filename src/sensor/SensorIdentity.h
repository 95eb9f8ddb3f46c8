// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// What the sensor said of itself in its last identity reply. Every field is
/// text and keeps its value until a reply that carries it is parsed.
struct SensorIdentity {
    QString Firmware;
    QString Version;
    QString Coils;
    QString TypeCode;
    QString SensorId;
    QString TypeName;

    bool operator==(const SensorIdentity &) const = default;
};

/// Flags derived from the type code at each identification.
struct SensorTypeFlags {
    bool IsRotary = false;
    bool RotaryReversed = false;
    bool IsProximity = false;
    int NominalSystemOffset = 32;

    bool operator==(const SensorTypeFlags &) const = default;
};
