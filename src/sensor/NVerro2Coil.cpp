// SPDX-License-Identifier: GPL-3.0-or-later
#include "NVerro2Coil.h"

// Fixed figures for one two-coil model; no method here reads any state.
double NVerro2Coil::RangeScaleDivisor() const { return 0.5; }
int NVerro2Coil::MaxPosition() const { return 9000; }
int NVerro2Coil::PositionSpan() const { return 18000; }
bool NVerro2Coil::IsTwoCoil() const { return true; }
bool NVerro2Coil::IsEightCoil() const { return false; }
// Equals MaxOutputVolts / OutputCountSpan, 5.6 / 16384, so a change to one of the three must be
// carried to the others.
double NVerro2Coil::VoltsPerCount() const { return 0.000341796875; }
int NVerro2Coil::ActivatorRangeMax() const { return 7630; }
int NVerro2Coil::ActivatorRangeMin() const { return -7630; }
double NVerro2Coil::MaxOutputVolts() const { return 5.6; }
int NVerro2Coil::OutputCountSpan() const { return 16384; }
