// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordQuery.h"

#include "RecordConnection.h"
#include "RecordSchema.h"

#include <QHash>

namespace {

// Reads records back from the database with three statements: the rows of action_record, then
// their details, then their measurements. The first statement gives each row a place in a list,
// and a hash from row number to place lets the other two add what belongs to it. Values are bound
// by position, so the conditions and their values must be built in the same order. records() turns
// a filter into such conditions after checking the schema version, and read() does the same on a
// read-only connection of its own.
QString text(const QVariant &value)
{
    return value.toString();
}

std::optional<double> optionalDouble(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

// Placeholders are numbered from 0 and the one for LIMIT comes last. Two values and a limit of 50
// bind at 0, 1 and 2; with limit 0 the statement has no LIMIT placeholder, so none is bound.
void bindAll(QSqlQuery &query, const QVariantList &values, int limit)
{
    int i = 0;
    for (const QVariant &value : values)
        query.bindValue(i++, value);
    if (limit > 0)
        query.bindValue(i, limit);
}

// The column numbers follow the SELECT list in rows(), so the two must change together. Column 0,
// the row number, is read by the caller, and the measurements are added there later.
ActionRecord recordOf(const QSqlQuery &q)
{
    ActionRecord r;
    r.id = QUuid::fromString(text(q.value(1)));
    r.timeMs = q.value(2).toLongLong();
    r.station = text(q.value(3));
    r.operatorName = text(q.value(4));
    r.applicationVersion = text(q.value(5));
    r.sensor = RecordedSensor{text(q.value(6)), text(q.value(7)), text(q.value(8)), text(q.value(9)),
                              text(q.value(10))};
    const QString kind = text(q.value(11));
    if (const auto known = ActionRecord::kindFromName(kind)) {
        r.kind = *known;
    } else {
        // A kind this program does not know is still read: it becomes Other, and its stored name
        // stays visible among the details.
        r.kind = ActionRecord::Kind::Other;
        r.details.insert(QLatin1String(ActionRecord::KindKey), kind);
    }
    // An outcome name that is not known reads as Fail, so it cannot pass for a success.
    r.outcome = ActionRecord::outcomeFromName(text(q.value(12))).value_or(ActionRecord::Outcome::Fail);
    r.reason = text(q.value(13));
    return r;
}

} // namespace

RecordQuery::RecordQuery(RecordConnection &connection)
    : m_connection(connection)
{
}

QList<ActionRecord> RecordQuery::records(const RecordFilter &filter)
{
    const int version = RecordSchema::version(m_connection);
    // Without a version the table action_record cannot be counted on, so nothing is asked of it.
    if (version == 0)
        return {};
    // A file not yet migrated (read before the program first writes to it)
    // is shown as it will be once it is.
    constexpr int DoneVersion = 2;
    // At version 1 every outcome goes through keptOutcome() below; from version 2 on it is shown
    // as stored. Only the returned copy changes, not the database.
    const bool passMeansDone = version < DoneVersion;
    // Each filter field that is set adds one "?" and one value, in step. A sensor and a start time
    // give "r.sensor_id = ? AND r.recorded_at >= ?" with two values.
    QStringList conditions;
    QVariantList values;
    if (!filter.sensorId.isEmpty()) {
        conditions << QStringLiteral("r.sensor_id = ?");
        values << filter.sensorId;
    }
    if (!filter.station.isEmpty()) {
        conditions << QStringLiteral("r.station = ?");
        values << filter.station;
    }
    if (filter.sinceMs) {
        conditions << QStringLiteral("r.recorded_at >= ?");
        values << *filter.sinceMs;
    }
    if (filter.kind) {
        conditions << QStringLiteral("r.kind = ?");
        values << ActionRecord::kindName(*filter.kind);
    }
    // Without any filter "1 = 1" keeps the WHERE clause valid and matches every row.
    const QString condition = conditions.isEmpty() ? QStringLiteral("1 = 1") : conditions.join(QStringLiteral(" AND "));
    QList<ActionRecord> result;
    for (Row &row : rows(condition, values, Order::ByTime)) {
        if (passMeansDone)
            row.record.outcome = row.record.keptOutcome();
        result.append(std::move(row.record));
    }
    return result;
}

QList<RecordQuery::Row> RecordQuery::rows(const QString &condition, const QVariantList &values, Order order,
                                          int limit)
{
    // Records of the same millisecond are ordered by their unique row number, so the order, and
    // with it what a limit cuts off, is definite.
    const QString orderBy = order == Order::ByTime ? QStringLiteral("r.recorded_at, r.seq") : QStringLiteral("r.seq");
    const QString limitText = limit > 0 ? QStringLiteral(" LIMIT ?") : QString();
    // The same condition, order and limit as the main statement, for use as a subquery on SQLite.
    const QString selected = QStringLiteral("SELECT r.seq FROM action_record r WHERE %1 ORDER BY %2%3")
                                 .arg(condition, orderBy, limitText);

    QSqlQuery main = m_connection.prepare(
        QStringLiteral("SELECT r.seq, r.id, r.recorded_at, r.station, r.operator, r.application_version, "
                       "r.sensor_id, r.type_code, r.firmware, r.version, r.type_name, r.kind, r.outcome, r.reason "
                       "FROM action_record r WHERE %1 ORDER BY %2%3")
            .arg(condition, orderBy, limitText));
    bindAll(main, values, limit);
    m_connection.exec(main);
    QList<Row> rows;
    QHash<qint64, qsizetype> index;
    while (main.next()) {
        const qint64 seq = main.value(0).toLongLong();
        // The size before the append is the place the row is about to take.
        index.insert(seq, rows.size());
        rows.append(Row{seq, recordOf(main)});
    }
    main.finish();
    if (rows.isEmpty())
        return rows;

    // The server is given the row numbers just read, as one array value:
    // its planner then takes the details' key whatever its statistics say,
    // where a subquery may have it scan every detail of a table it has not
    // analysed yet. SQLite follows the index either way.
    QString seqs;
    if (m_connection.isServer()) {
        QStringList numbers;
        numbers.reserve(rows.size());
        for (const Row &row : std::as_const(rows))
            numbers << QString::number(row.seq);
        // Row numbers 7, 9 and 12 become "{7,9,12}", PostgreSQL's text form of an array, which the
        // statement casts to BIGINT[].
        seqs = u'{' + numbers.join(u',') + u'}';
    }
    const QString matching = m_connection.isServer() ? QStringLiteral("= ANY (CAST(? AS BIGINT[]))")
                                                     : QStringLiteral("IN (%1)").arg(selected);
    // The server's statements have one placeholder, for the array; SQLite's repeat the subquery
    // and so need all of its values and the limit again.
    const auto bindMatching = [&](QSqlQuery &query) {
        if (m_connection.isServer())
            query.bindValue(0, seqs);
        else
            bindAll(query, values, limit);
    };

    QSqlQuery details = m_connection.prepare(
        QStringLiteral("SELECT d.record_seq, d.name, d.value FROM record_detail d WHERE d.record_seq %1").arg(matching));
    bindMatching(details);
    m_connection.exec(details);
    while (details.next()) {
        // The subquery runs anew and may match a record that the main statement did not see; its
        // details have no place in the list and are passed over.
        if (const auto at = index.constFind(details.value(0).toLongLong()); at != index.cend())
            rows[*at].record.details.insert(text(details.value(1)), text(details.value(2)));
    }
    details.finish();

    // Ordering by position lets a plain append restore the order of the measurements within each
    // record.
    QSqlQuery measurements = m_connection.prepare(
        QStringLiteral("SELECT m.record_seq, m.name, m.value, m.unit, m.lower_limit, m.upper_limit, m.held "
                       "FROM record_measurement m WHERE m.record_seq %1 ORDER BY m.record_seq, m.position")
            .arg(matching));
    bindMatching(measurements);
    m_connection.exec(measurements);
    while (measurements.next()) {
        const auto at = index.constFind(measurements.value(0).toLongLong());
        if (at == index.cend())
            continue;
        // Three states: NULL means no verdict was stored, 0 that the value did not hold, 1 that it
        // did.
        const QVariant held = measurements.value(6);
        rows[*at].record.measurements.append(Measurement{
            text(measurements.value(1)), measurements.value(2).toDouble(), text(measurements.value(3)),
            optionalDouble(measurements.value(4)), optionalDouble(measurements.value(5)),
            held.isNull() ? std::nullopt : std::optional<bool>(held.toInt() != 0)});
    }
    measurements.finish();
    return rows;
}

QList<ActionRecord> RecordQuery::read(const RecordsUrl &url, const RecordFilter &filter)
{
    // Read-only, so no migration happens here; records() copes with a database that has no tables
    // yet or is still at version 1.
    RecordConnection connection(url, RecordConnection::Mode::ReadOnly);
    connection.open();
    return RecordQuery(connection).records(filter);
}
