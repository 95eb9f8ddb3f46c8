// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordJson.h"

#include "RecordsError.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>

#include <tuple>

namespace {

/// Why a field is not of its type; empty when it is, or when it may be
/// left out and is.
QString fieldProblem(const QJsonObject &o, const char *key, QJsonValue::Type type, bool required)
{
    // A missing key reads as undefined, which is not the same as a JSON null: an explicit null has
    // a type of its own and is refused even for an optional field.
    const QJsonValue value = o.value(QLatin1String(key));
    if (value.isUndefined())
        return required ? QStringLiteral("it has no %1").arg(QLatin1String(key)) : QString();
    if (value.type() != type)
        return QStringLiteral("its %1 is of another type").arg(QLatin1String(key));
    return QString();
}

// Reports the first fault in one measurement, with a prefix that tells it from a fault of the
// record itself: a held given as text yields "a measurement: its held is of another type". Whole
// numbers pass as Double, since JSON has a single number type.
QString measurementProblem(const QJsonValue &value)
{
    if (!value.isObject())
        return QStringLiteral("a measurement is not an object");
    const QJsonObject m = value.toObject();
    for (const auto &[key, type, required] :
         {std::tuple{"name", QJsonValue::String, true}, std::tuple{"value", QJsonValue::Double, true},
          std::tuple{"unit", QJsonValue::String, false}, std::tuple{"lower", QJsonValue::Double, false},
          std::tuple{"upper", QJsonValue::Double, false}, std::tuple{"held", QJsonValue::Bool, false}}) {
        if (const QString problem = fieldProblem(m, key, type, required); !problem.isEmpty())
            return QStringLiteral("a measurement: ") + problem;
    }
    return QString();
}

} // namespace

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
        // Limits and verdict are written only when set. A missing key reads back as an empty
        // optional in fromJson(), while a null would be refused by problem().
        if (m.lower)
            object.insert(QStringLiteral("lower"), *m.lower);
        if (m.upper)
            object.insert(QStringLiteral("upper"), *m.upper);
        if (m.held)
            object.insert(QStringLiteral("held"), *m.held);
        measurements.append(object);
    }
    const RecordedSensor &s = record.sensor;
    // A record of kind Other takes its kind text from the details, where fromJson() put it, so a
    // kind unknown to this program survives reading and writing. Without that detail the kind
    // comes out empty, and problem() refuses the object when it is read again.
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
    QJsonArray array;
    for (const ActionRecord &record : records)
        array.append(toJson(record));
    return array;
}

// Only a bad id, time or outcome makes this return nothing. Other missing or mistyped fields
// silently become empty or zero values, so callers that must refuse them ask problem() first, as
// RecordImport::parse() does.
std::optional<ActionRecord> RecordJson::fromJson(const QJsonObject &o)
{
    ActionRecord r;
    r.id = QUuid::fromString(o.value(QStringLiteral("id")).toString());
    const QDateTime time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    const auto outcome = ActionRecord::outcomeFromName(o.value(QStringLiteral("outcome")).toString());
    if (r.id.isNull() || !time.isValid() || !outcome)
        return std::nullopt;
    // Stored as an instant, whatever offset the text carried: "2025-03-04T10:15:30.123Z" becomes
    // 1741083330123. A text without an offset is taken as local time.
    r.timeMs = time.toMSecsSinceEpoch();
    r.station = o.value(QStringLiteral("station")).toString();
    r.operatorName = o.value(QStringLiteral("operator")).toString();
    r.applicationVersion = o.value(QStringLiteral("applicationVersion")).toString();
    const QJsonObject s = o.value(QStringLiteral("sensor")).toObject();
    r.sensor = RecordedSensor{s.value(QStringLiteral("SensorId")).toString(), s.value(QStringLiteral("TypeCode")).toString(),
                              s.value(QStringLiteral("Firmware")).toString(), s.value(QStringLiteral("Version")).toString(),
                              s.value(QStringLiteral("TypeName")).toString()};
    const QString kind = o.value(QStringLiteral("kind")).toString();
    if (const auto known = ActionRecord::kindFromName(kind)) {
        r.kind = *known;
    } else {
        // An unknown kind is not an error: its text is kept under KindKey, and toJson() writes it
        // back from there.
        r.kind = ActionRecord::Kind::Other;
        r.details.insert(QLatin1String(ActionRecord::KindKey), kind);
    }
    r.outcome = *outcome;
    r.reason = o.value(QStringLiteral("reason")).toString();
    const QJsonObject details = o.value(QStringLiteral("details")).toObject();
    // Copied after the kind was set, so an entry under KindKey in the details replaces the one
    // inserted above. In an object written by toJson() both hold the same text.
    for (auto it = details.begin(); it != details.end(); ++it)
        r.details.insert(it.key(), it.value().toString());
    for (const QJsonValue &value : o.value(QStringLiteral("measurements")).toArray()) {
        const QJsonObject m = value.toObject();
        const auto number = [&m](const char *key) {
            const QJsonValue v = m.value(QLatin1String(key));
            return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
        };
        const QJsonValue held = m.value(QStringLiteral("held"));
        r.measurements.append(Measurement{m.value(QStringLiteral("name")).toString(),
                                          m.value(QStringLiteral("value")).toDouble(),
                                          m.value(QStringLiteral("unit")).toString(), number("lower"), number("upper"),
                                          held.isBool() ? std::optional<bool>(held.toBool()) : std::nullopt});
    }
    return r;
}

// Returns the first fault only, checking from the outside in: the types of the top-level fields,
// then the content of the four texts a record cannot do without, then the sensor, the details and
// the measurements. Because the types are settled first, the later steps can convert without
// checking again. A field that fromJson() starts to read needs its entry in this table too, or a
// wrong type would be read as empty without a word.
QString RecordJson::problem(const QJsonObject &o)
{
    for (const auto &[key, type, required] :
         {std::tuple{"id", QJsonValue::String, true}, std::tuple{"time", QJsonValue::String, true},
          std::tuple{"kind", QJsonValue::String, true}, std::tuple{"outcome", QJsonValue::String, true},
          std::tuple{"sensor", QJsonValue::Object, true}, std::tuple{"station", QJsonValue::String, false},
          std::tuple{"operator", QJsonValue::String, false}, std::tuple{"applicationVersion", QJsonValue::String, false},
          std::tuple{"reason", QJsonValue::String, false}, std::tuple{"details", QJsonValue::Object, false},
          std::tuple{"measurements", QJsonValue::Array, false}}) {
        if (const QString problem = fieldProblem(o, key, type, required); !problem.isEmpty())
            return problem;
    }
    if (QUuid::fromString(o.value(QStringLiteral("id")).toString()).isNull())
        return QStringLiteral("its id is not a UUID");
    // The same format as in fromJson(), as with the id and the outcome tests. The two methods must
    // accept the same texts, or an entry could pass here and still fail to convert.
    if (!QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs).isValid())
        return QStringLiteral("its time is not an ISO 8601 time");
    // Only an empty kind is refused. An unknown one passes, since fromJson() keeps it as Other.
    if (o.value(QStringLiteral("kind")).toString().isEmpty())
        return QStringLiteral("its kind is empty");
    if (!ActionRecord::outcomeFromName(o.value(QStringLiteral("outcome")).toString()))
        return QStringLiteral("its outcome is none of pass, fail, aborted and done");
    // No member of the sensor is required, so an empty object passes and its fields read as empty
    // texts. What is there must be a text.
    const QJsonObject sensor = o.value(QStringLiteral("sensor")).toObject();
    for (auto it = sensor.begin(); it != sensor.end(); ++it) {
        if (!it.value().isString())
            return QStringLiteral("its sensor's %1 is not a text").arg(it.key());
    }
    // fromJson() reads details with toString(), which gives an empty text for anything else: a
    // detail of 5 instead of "5" would be lost if it were not refused here.
    const QJsonObject details = o.value(QStringLiteral("details")).toObject();
    for (auto it = details.begin(); it != details.end(); ++it) {
        if (!it.value().isString())
            return QStringLiteral("its detail %1 is not a text").arg(it.key());
    }
    for (const QJsonValue &m : o.value(QStringLiteral("measurements")).toArray()) {
        if (const QString problem = measurementProblem(m); !problem.isEmpty())
            return problem;
    }
    return QString();
}

QByteArray RecordJson::document(const QList<ActionRecord> &records)
{
    // QJsonDocument indents by default. An empty list gives an empty array, not an empty text.
    return QJsonDocument(toJson(records)).toJson();
}

void RecordJson::save(const QString &path, const QList<ActionRecord> &records)
{
    // QSaveFile writes to a temporary file and puts it in place of the path at commit(), so until
    // then an existing file keeps its content.
    QSaveFile file(path);
    const QByteArray text = document(records);
    // The flush on its own: a commit that has to flush the last of the text
    // onto a full disk itself can report success with the file left empty.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) {
        // Read before cancelWriting(), which sets an error of its own and would hide the real
        // reason.
        const QString why = file.errorString();
        file.cancelWriting();
        throw RecordsError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why));
    }
    if (!file.commit())
        throw RecordsError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}
