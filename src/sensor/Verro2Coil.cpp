// SPDX-License-Identifier: GPL-3.0-or-later
#include "Verro2Coil.h"

// Supplies the fixed figures of the two-coil model through overridden methods; nothing is stored,
// so calls need no order.
double Verro2Coil::RangeScaleDivisor() const { return 8.3984375; }
int Verro2Coil::MaxPosition() const { return 9000; }
int Verro2Coil::PositionSpan() const { return 18000; }
bool Verro2Coil::IsTwoCoil() const { return true; }
bool Verro2Coil::IsEightCoil() const { return false; }
// MaxOutputVolts spread over the 1023 steps between 1024 counts: 4.2 / 1023.
double Verro2Coil::VoltsPerCount() const { return 0.004105571848; }
int Verro2Coil::ActivatorRangeMax() const { return 7630; }
int Verro2Coil::ActivatorRangeMin() const { return -7630; }
double Verro2Coil::MaxOutputVolts() const { return 4.2; }
int Verro2Coil::OutputCountSpan() const { return 1024; }
