// SPDX-License-Identifier: GPL-3.0-or-later
#include "Verro8Coil.h"

// Only linear sensors scale the live graph by this; a full turn needs none.
double Verro8Coil::RangeScaleDivisor() const { return 0.0; }
int Verro8Coil::MaxPosition() const { return 16384; }
int Verro8Coil::PositionSpan() const { return 16384; }
bool Verro8Coil::IsTwoCoil() const { return false; }
bool Verro8Coil::IsEightCoil() const { return true; }
double Verro8Coil::VoltsPerCount() const { return 0.005390625; }
int Verro8Coil::ActivatorRangeMax() const { return 16384; }
int Verro8Coil::ActivatorRangeMin() const { return 0; }
double Verro8Coil::MaxOutputVolts() const { return 5.52; }
int Verro8Coil::OutputCountSpan() const { return 1024; }
