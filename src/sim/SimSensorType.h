// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimConfig.h"
#include "SimIdentity.h"

#include <QByteArray>
#include <QList>

/// One row of the simulator's catalogue of sensor types: what the sensor
/// reports about itself, how its readings scale, and the configuration it
/// leaves the factory with.
struct SimSensorType {
    enum class Kind { Linear, Proximity, Rotary };

    QByteArray typeCode;
    Kind kind = Kind::Linear;
    SimIdentity identity;
    /// Position counts from one end of the linear travel to the other; 16384 a turn.
    int positionSpan = 18000;
    /// Serial-output counts per Range unit: the serial output reaches
    /// ±Range / rangeScaleDivisor at the ends of the travel.
    double rangeScaleDivisor = 8.3984375;
    /// The calibration factor at which the coil readings need no correction.
    int nominalSystemOffset = 32;
    /// Analogue or PWM output counts over the full output.
    int outputCountSpan = 1024;
    /// The activator's travel on this type, in position counts.
    int travelLow = -7000;
    int travelHigh = 7000;
    /// How far a still activator can be placed: on linear types the whole
    /// position span, beyond the activator window the pages accept.
    int reachLow = -7000;
    int reachHigh = 7000;
    SimConfig factoryConfig;

    bool isRotary() const { return kind == Kind::Rotary; }
    bool isTwoCoil() const { return identity.coils == "02"; }

    /// The type for a code "AAA".."AAI"; nullptr for an unknown code.
    static const SimSensorType *find(const QByteArray &typeCode);
    static const QList<SimSensorType> &all();
};
