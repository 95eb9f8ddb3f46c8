// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordJson.h"

#include <QDateTime>

// Converts records to JSON objects and back, one object per record. Both directions use the same
// keys: a kind without a known name travels as its original text, kept in the details under
// KindKey, and a limit or verdict that is not set has no key at all. Reading insists on a usable
// id, time and outcome; other missing fields become empty text or 0 instead of rejecting the
// object.
QJsonObject RecordJson::toJson(const ActionRecord &record)
{
    QJsonObject details;
    for (auto it = record.details.cbegin(); it != record.details.cend(); ++it)
        details.insert(it.key(), it.value());
    QJsonArray measurements;
    for (const Measurement &m : record.measurements) {
        QJsonObject object{{QStringLiteral("name"), m.name},
                           {QStringLiteral("value"), m.value},
                           {QStringLiteral("unit"), m.unit}};
        // An unset limit leaves its key out instead of writing 0, because 0 is itself a possible
        // limit. fromJson() reads the absent key back as unset; the same goes for "held", where
        // false is a real verdict.
        if (m.lower)
            object.insert(QStringLiteral("lower"), *m.lower);
        if (m.upper)
            object.insert(QStringLiteral("upper"), *m.upper);
        if (m.held)
            object.insert(QStringLiteral("held"), *m.held);
        measurements.append(object);
    }
    const RecordedSensor &s = record.sensor;
    // A record of kind Other prints the kind text kept in its details under KindKey, so the
    // original name survives. The same entry also stays in the "details" object.
    return QJsonObject{
        {QStringLiteral("id"), record.id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("time"), record.timeText()},
        {QStringLiteral("station"), record.station},
        {QStringLiteral("operator"), record.operatorName},
        {QStringLiteral("applicationVersion"), record.applicationVersion},
        {QStringLiteral("sensor"), QJsonObject{{QStringLiteral("SensorId"), s.SensorId},
                                               {QStringLiteral("TypeCode"), s.TypeCode},
                                               {QStringLiteral("Firmware"), s.Firmware},
                                               {QStringLiteral("Version"), s.Version},
                                               {QStringLiteral("TypeName"), s.TypeName}}},
        {QStringLiteral("kind"), record.kind == ActionRecord::Kind::Other
                                     ? record.details.value(QLatin1String(ActionRecord::KindKey))
                                     : ActionRecord::kindName(record.kind)},
        {QStringLiteral("outcome"), ActionRecord::outcomeName(record.outcome)},
        {QStringLiteral("reason"), record.reason},
        {QStringLiteral("details"), details},
        {QStringLiteral("measurements"), measurements},
    };
}

QJsonArray RecordJson::toJson(const QList<ActionRecord> &records)
{
    // Keeps the order of the list; an empty list gives an empty array.
    QJsonArray array;
    for (const ActionRecord &record : records)
        array.append(toJson(record));
    return array;
}

std::optional<ActionRecord> RecordJson::fromJson(const QJsonObject &o)
{
    ActionRecord r;
    r.id = QUuid::fromString(o.value(QStringLiteral("id")).toString());
    const QDateTime time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    const auto outcome = ActionRecord::outcomeFromName(o.value(QStringLiteral("outcome")).toString());
    // Missing keys read as empty text, so an absent id ends as a null UUID and an absent time as
    // an invalid date, just like malformed ones. All three are checked before the remaining fields
    // are read.
    if (r.id.isNull() || !time.isValid() || !outcome)
        return std::nullopt;
    // The text carries its own zone, so the station's time zone plays no part:
    // "1970-01-01T00:00:01.500Z" becomes 1500.
    r.timeMs = time.toMSecsSinceEpoch();
    r.station = o.value(QStringLiteral("station")).toString();
    r.operatorName = o.value(QStringLiteral("operator")).toString();
    r.applicationVersion = o.value(QStringLiteral("applicationVersion")).toString();
    const QJsonObject s = o.value(QStringLiteral("sensor")).toObject();
    r.sensor = RecordedSensor{s.value(QStringLiteral("SensorId")).toString(), s.value(QStringLiteral("TypeCode")).toString(),
                              s.value(QStringLiteral("Firmware")).toString(), s.value(QStringLiteral("Version")).toString(),
                              s.value(QStringLiteral("TypeName")).toString()};
    // A kind name not known here does not reject the record: it becomes Other with its text under
    // KindKey, which is where toJson() looks for it.
    const QString kind = o.value(QStringLiteral("kind")).toString();
    if (const auto known = ActionRecord::kindFromName(kind)) {
        r.kind = *known;
    } else {
        r.kind = ActionRecord::Kind::Other;
        r.details.insert(QLatin1String(ActionRecord::KindKey), kind);
    }
    r.outcome = *outcome;
    r.reason = o.value(QStringLiteral("reason")).toString();
    const QJsonObject details = o.value(QStringLiteral("details")).toObject();
    // toString() converts nothing: a detail given as the JSON number 5 becomes empty text, not
    // "5".
    for (auto it = details.begin(); it != details.end(); ++it)
        r.details.insert(it.key(), it.value().toString());
    for (const QJsonValue &value : o.value(QStringLiteral("measurements")).toArray()) {
        const QJsonObject m = value.toObject();
        // Accepts JSON numbers only. An absent key, a null or the text "12" gives no limit, while
        // a limit of 0 stays a limit.
        const auto number = [&m](const char *key) {
            const QJsonValue v = m.value(QLatin1String(key));
            return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
        };
        // Three states are kept apart: true, false and, when the value is absent or not a boolean,
        // no verdict.
        const QJsonValue held = m.value(QStringLiteral("held"));
        r.measurements.append(Measurement{m.value(QStringLiteral("name")).toString(),
                                          m.value(QStringLiteral("value")).toDouble(),
                                          m.value(QStringLiteral("unit")).toString(), number("lower"), number("upper"),
                                          held.isBool() ? std::optional<bool>(held.toBool()) : std::nullopt});
    }
    return r;
}
