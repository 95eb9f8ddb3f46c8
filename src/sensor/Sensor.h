// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Per-model constants of the connected sensor. The subclasses hold no data.
class Sensor
{
public:
    virtual ~Sensor() = default;

    virtual double RangeScaleDivisor() const = 0;
    virtual int MaxPosition() const = 0;
    virtual int PositionSpan() const = 0;
    virtual bool IsTwoCoil() const = 0;
    virtual bool IsEightCoil() const = 0;
    virtual double VoltsPerCount() const = 0;
    virtual int ActivatorRangeMax() const = 0;
    virtual int ActivatorRangeMin() const = 0;
    virtual double MaxOutputVolts() const = 0;
    virtual int OutputCountSpan() const = 0;
};
