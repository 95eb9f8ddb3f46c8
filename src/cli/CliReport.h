// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConfigDescription.h"
#include "SensorIdentity.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/// How the console program prints what it found: aligned "Name  value"
/// lines for people, JSON for scripts.
namespace CliReport {

/// One listed port.
struct PortRow {
    int number = 0;
    QString device;
    bool available = false;
};

/// "1  /dev/ttyUSB0  available", one line per port.
QString portsText(const QList<PortRow> &rows);

/// TypeCode, TypeName, Firmware, Version, Coils, SensorId and Model.
QString identityText(const SensorIdentity &identity, SensorModel model);
QJsonObject identityJson(const SensorIdentity &identity, SensorModel model);

/// ConfigText, ConfigOffset, then each value with its units.
QString configurationText(const QString &configText, qint32 configOffset, const QList<DescribedValue> &values);
/// {"ConfigText", "ConfigOffset", "values": {name: number or text, or
/// {"counts", "volts", "percent", "degrees"} for values with units}}.
QJsonObject configurationJson(const QString &configText, qint32 configOffset, const QList<DescribedValue> &values);

} // namespace CliReport
