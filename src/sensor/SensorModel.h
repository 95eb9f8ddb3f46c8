// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sensor.h"

#include <memory>
#include <optional>

/// The sensor-model classes an identification can choose.
enum class SensorModel { Verro2Coil, NVerro2Coil, Verro4Coil, Verro8Coil };

/// A new object of the model's class.
std::unique_ptr<Sensor> makeSensor(SensorModel model);

/// Makes a new object of the chosen model current. Without a choice the
/// current object stays, except that a Verro2Coil is installed when none is
/// in use yet: every page and the readout call the model's operations, so a
/// model must exist once a sensor has answered.
void installSensorModel(std::unique_ptr<Sensor> &current, std::optional<SensorModel> choice);
