// SPDX-License-Identifier: GPL-3.0-or-later
#include "SensorModel.h"

#include "NVerro2Coil.h"
#include "Verro2Coil.h"
#include "Verro4Coil.h"
#include "Verro8Coil.h"

// Turns a model choice into a newly allocated constants object and puts it into the caller's
// owning pointer. A call with a choice replaces the current object even when it is of the same
// class, so references to the old one end there.
std::unique_ptr<Sensor> makeSensor(SensorModel model)
{
    switch (model) {
    case SensorModel::Verro2Coil:
        return std::make_unique<Verro2Coil>();
    case SensorModel::NVerro2Coil:
        return std::make_unique<NVerro2Coil>();
    case SensorModel::Verro4Coil:
        return std::make_unique<Verro4Coil>();
    case SensorModel::Verro8Coil:
        return std::make_unique<Verro8Coil>();
    }
    // Reached only by a value outside the four enumerators; the result is still non-null.
    return std::make_unique<Verro2Coil>();
}

void installSensorModel(std::unique_ptr<Sensor> &current, std::optional<SensorModel> choice)
{
    if (choice)
        current = makeSensor(*choice);
    else if (!current)
        current = makeSensor(SensorModel::Verro2Coil);
}
