// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sensor.h"
#include "LiveReading.h"
#include "SensorConfig.h"
#include "SensorIdentity.h"
#include "SensorModel.h"

#include <QString>
#include <memory>

/// What the application knows of the connected sensor. Owned by the main
/// window; pages read and write it, and it knows no widget.
struct SensorState {
    SensorIdentity Identity;
    SensorTypeFlags Type;
    SensorConfig Config;
    /// The last accepted configuration reply, trimmed.
    QString ConfigText;
    /// The restore point that Restore sends back.
    QString RestoreText;
    /// The sensor model in use. A fallback model is in use from the start, so
    /// that no handler ever meets an empty one: start-up detection can end
    /// with a port error before it has identified anything.
    std::unique_ptr<Sensor> CurrentSensor = makeSensor(SensorModel::Verro2Coil);

    /// The last live reading (the answer to "D").
    LiveReading Live;
    /// The last switch reading (the answer to "P"), and the same as the
    /// switch sees it on a reversed rotary sensor.
    qint32 SwitchReading = 0;
    qint32 OrientedSwitchReading = 0;
    /// The value of the last data line of the graph stream.
    qint32 DataValue = 0;
    /// The first five characters of the last calibration data packet.
    QString CalText;

    /// Installation settings read at start-up.
    qint32 ConfigOffset = 0;
    double CalFac = 0.0;

    const Sensor &sensor() const { return *CurrentSensor; }
};
