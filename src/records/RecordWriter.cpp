// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordWriter.h"

#include "ActionRecord.h"
#include "RecordConnection.h"

namespace {

// These 13 names, the 13 marks in Values and the list in insert belong together by position; a
// column added to one has to be added to all three at the same place.
const QString Columns = QStringLiteral("id, recorded_at, station, operator, application_version, sensor_id, type_code, "
                                       "firmware, version, type_name, kind, outcome, reason");
const QString Values = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");

// A missing limit becomes a null that still carries the type double, so the driver knows what kind
// of value is bound.
QVariant optionalValue(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
}

/// A text column never holds a null: an empty text is empty. A zero
/// character, which the server's texts cannot hold and its client library
/// would cut the text at, is kept as the replacement character on both
/// sides, so that the local copy and the server's agree.
QString text(const QString &value)
{
    // Qt binds a null string as NULL, which the NOT NULL columns do not accept.
    if (value.isNull())
        return QStringLiteral("");
    if (!value.contains(QChar(0)))
        return value;
    return QString(value).replace(QChar(0), QChar::ReplacementCharacter);
}

} // namespace

RecordWriter::RecordWriter(RecordConnection &connection)
    : m_connection(connection)
{
}

// Prepares the three statements on the first insert, so the tables need to exist by then and not
// when the writer is made. m_prepared is set last: if a prepare throws, the next insert starts
// over.
void RecordWriter::prepare()
{
    if (m_prepared)
        return;
    // In both dialects a record whose id is already stored is passed over without an error.
    // RETURNING gives the new row number on the server, and no row at all for a duplicate.
    if (m_connection.isServer())
        m_record = m_connection.prepare(QStringLiteral("INSERT INTO action_record (%1) VALUES (%2) "
                                                       "ON CONFLICT (id) DO NOTHING RETURNING seq")
                                            .arg(Columns, Values));
    else
        m_record = m_connection.prepare(
            QStringLiteral("INSERT OR IGNORE INTO action_record (%1) VALUES (%2)").arg(Columns, Values));
    m_detail = m_connection.prepare(QStringLiteral("INSERT INTO record_detail (record_seq, name, value) VALUES (?, ?, ?)"));
    m_measurement = m_connection.prepare(
        QStringLiteral("INSERT INTO record_measurement "
                       "(record_seq, position, name, value, unit, lower_limit, upper_limit, held) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    m_prepared = true;
}

// Writes the record, then its details and measurements under the new row number. Returns nothing
// when the id is already there, and leaves the stored details alone. It opens no transaction, so
// the caller's has to surround it for a record to be stored whole or not at all.
std::optional<qint64> RecordWriter::insert(const ActionRecord &record)
{
    prepare();
    // A record of kind Other may carry its original kind name among its details; that name goes
    // into the kind column, so it is not lost.
    const QString kind = record.kind == ActionRecord::Kind::Other
                             ? record.details.value(QLatin1String(ActionRecord::KindKey),
                                                    ActionRecord::kindName(record.kind))
                             : ActionRecord::kindName(record.kind);
    const QVariantList values{
        record.id.toString(QUuid::WithoutBraces),
        record.timeMs,
        text(record.station),
        text(record.operatorName),
        text(record.applicationVersion),
        text(record.sensor.SensorId),
        text(record.sensor.TypeCode),
        text(record.sensor.Firmware),
        text(record.sensor.Version),
        text(record.sensor.TypeName),
        kind,
        ActionRecord::outcomeName(record.outcome),
        text(record.reason),
    };
    for (int i = 0; i < values.size(); ++i)
        m_record.bindValue(i, values[i]);
    m_connection.exec(m_record);

    qint64 seq = 0;
    if (m_connection.isServer()) {
        const bool inserted = m_record.next();
        if (inserted)
            seq = m_record.value(0).toLongLong();
        // Frees the result before the same statement is used for the next record, whether or not a
        // row came back.
        m_record.finish();
        if (!inserted)
            return std::nullopt;
    } else {
        // Checked before the row number is read: after an ignored insert, lastInsertId could still
        // give the row of an earlier one.
        if (m_record.numRowsAffected() != 1)
            return std::nullopt;
        seq = m_record.lastInsertId().toLongLong();
    }

    for (auto it = record.details.cbegin(); it != record.details.cend(); ++it) {
        // Already stored in the kind column above, so it is not written a second time as a detail.
        if (record.kind == ActionRecord::Kind::Other && it.key() == QLatin1String(ActionRecord::KindKey))
            continue;
        m_detail.bindValue(0, seq);
        m_detail.bindValue(1, text(it.key()));
        m_detail.bindValue(2, text(it.value()));
        m_connection.exec(m_detail);
    }
    for (qsizetype i = 0; i < record.measurements.size(); ++i) {
        const Measurement &m = record.measurements[i];
        m_measurement.bindValue(0, seq);
        // The index in the list, from 0, keeps the measurements' order and makes the key unique
        // within the record.
        m_measurement.bindValue(1, int(i));
        m_measurement.bindValue(2, text(m.name));
        m_measurement.bindValue(3, m.value);
        m_measurement.bindValue(4, text(m.unit));
        m_measurement.bindValue(5, optionalValue(m.lower));
        m_measurement.bindValue(6, optionalValue(m.upper));
        // Three states: 1 for held, 0 for not held, and null when the measurement has no verdict.
        m_measurement.bindValue(7, m.held ? QVariant(*m.held ? 1 : 0) : QVariant(QMetaType::fromType<int>()));
        m_connection.exec(m_measurement);
    }
    return seq;
}
