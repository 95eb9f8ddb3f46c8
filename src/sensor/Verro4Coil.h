// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sensor.h"

/// Constants of the four-coil linear model.
class Verro4Coil : public Sensor
{
public:
    double RangeScaleDivisor() const override;
    int MaxPosition() const override;
    // Twice MaxPosition: 2 * 3600 = 7200.
    int PositionSpan() const override;
    // False together with IsEightCoil; both being false is what marks this model.
    bool IsTwoCoil() const override;
    bool IsEightCoil() const override;
    double VoltsPerCount() const override;
    int ActivatorRangeMax() const override;
    // The negative of ActivatorRangeMax, which keeps the range symmetric about zero.
    int ActivatorRangeMin() const override;
    double MaxOutputVolts() const override;
    int OutputCountSpan() const override;
};
