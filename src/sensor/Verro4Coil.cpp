// SPDX-License-Identifier: GPL-3.0-or-later
#include "Verro4Coil.h"

// Answers the Sensor queries for the four-coil model with constants, so an object carries no state
// of its own.
double Verro4Coil::RangeScaleDivisor() const { return 20.5078125; }
int Verro4Coil::MaxPosition() const { return 3600; }
int Verro4Coil::PositionSpan() const { return 7200; }
bool Verro4Coil::IsTwoCoil() const { return false; }
bool Verro4Coil::IsEightCoil() const { return false; }
// MaxOutputVolts over one step fewer than OutputCountSpan: 4.56 / 1023.
double Verro4Coil::VoltsPerCount() const { return 0.004457478006; }
int Verro4Coil::ActivatorRangeMax() const { return 3410; }
int Verro4Coil::ActivatorRangeMin() const { return -3410; }
double Verro4Coil::MaxOutputVolts() const { return 4.56; }
int Verro4Coil::OutputCountSpan() const { return 1024; }
