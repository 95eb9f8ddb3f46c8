// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

/// A record as a JSON object with every field, the details and the
/// measurements, as verrolink-cli records --json prints it:
///
///     {"id": "…", "time": "2025-03-04T10:15:30.123Z", "station": "…",
///      "operator": "…", "applicationVersion": "…",
///      "sensor": {"SensorId": "…", "TypeCode": "…", "Firmware": "…",
///                 "Version": "…", "TypeName": "…"},
///      "kind": "calibration", "outcome": "pass", "reason": "",
///      "details": {"Command": "Piggy#1B04", …},
///      "measurements": [{"name": "Average error", "value": 5, "unit": "counts",
///                        "lower": 1, "upper": 12, "held": true}, …]}
class RecordJson
{
public:
    static QJsonObject toJson(const ActionRecord &record);
    static QJsonArray toJson(const QList<ActionRecord> &records);
    /// The record, or nothing when the object is not one.
    static std::optional<ActionRecord> fromJson(const QJsonObject &object);
    /// Why the object is not a whole record: a field missing or of
    /// another type; empty when it is one.
    static QString problem(const QJsonObject &object);

    /// The records as records --json prints them, an indented array: the
    /// form of a file of records too.
    static QByteArray document(const QList<ActionRecord> &records);
    /// Keeps the records in a file of that form, whole or not at all (the
    /// file is replaced only once everything is on the disk). RecordsError
    /// naming the file when it cannot be written.
    static void save(const QString &path, const QList<ActionRecord> &records);
};
