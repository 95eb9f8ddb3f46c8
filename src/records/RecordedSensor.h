// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The identity of the sensor an action was done on, as the sensor gave it
/// at the time. Every field is text, as the identity reply carries it.
struct RecordedSensor {
    QString SensorId;
    QString TypeCode;
    QString Firmware;
    QString Version;
    QString TypeName;

    bool operator==(const RecordedSensor &) const = default;
};
