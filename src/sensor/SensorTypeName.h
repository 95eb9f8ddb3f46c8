// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ControlEffects.h"
#include "SensorIdentity.h"

#include <QString>

/// One row of the type table: the display name of a type code, the flags it
/// sets and what it does to the type-dependent controls.
struct SensorTypeInfo {
    QString TypeName;
    SensorTypeFlags flags;
    ControlEffects controls;

    bool operator==(const SensorTypeInfo &) const = default;
};

/// Looks the type code up (exact, case-sensitive). The flags start cleared
/// with NominalSystemOffset 32 for every code; an unknown or empty code
/// gives an empty name and leaves every control as it is.
SensorTypeInfo SensorTypeName(const QString &typeCode);
