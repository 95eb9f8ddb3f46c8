// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordSchema.h"

#include "RecordConnection.h"
#include "RecordsError.h"

#include <algorithm>

namespace {

/// Serialises the stations that migrate one server at the same moment; any
/// number of the program's own, held only until the migration commits.
constexpr qint64 MigrationLock = 0x5665'7272'6f4c;

/// The columns of action_record, in the order they were made.
const QString RecordColumns = QStringLiteral("seq, id, recorded_at, station, operator, application_version, sensor_id, "
                                             "type_code, firmware, version, type_name, kind, outcome, reason");

/// The table of the records themselves, with the outcomes a version takes.
QString actionRecordTable(const QString &name, bool postgres, const QString &outcomes)
{
    const QString seq = postgres ? QStringLiteral("seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                                 : QStringLiteral("seq INTEGER PRIMARY KEY");
    return QStringLiteral("CREATE TABLE %1 ("
                          "%2, "
                          "id TEXT NOT NULL UNIQUE, "
                          "recorded_at BIGINT NOT NULL, "
                          "station TEXT NOT NULL, "
                          "operator TEXT NOT NULL, "
                          "application_version TEXT NOT NULL, "
                          "sensor_id TEXT NOT NULL, "
                          "type_code TEXT NOT NULL, "
                          "firmware TEXT NOT NULL, "
                          "version TEXT NOT NULL, "
                          "type_name TEXT NOT NULL, "
                          "kind TEXT NOT NULL, "
                          "outcome TEXT NOT NULL CHECK (outcome IN (%3)), "
                          "reason TEXT NOT NULL)")
        .arg(name, seq, outcomes);
}

QStringList recordIndexes()
{
    return {QStringLiteral("CREATE INDEX action_record_sensor ON action_record (sensor_id, recorded_at)"),
            QStringLiteral("CREATE INDEX action_record_time ON action_record (recorded_at)")};
}

QStringList versionOne(bool postgres)
{
    const QString reference = postgres ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    QStringList statements{actionRecordTable(QStringLiteral("action_record"), postgres,
                                             QStringLiteral("'pass', 'fail', 'aborted'"))};
    statements << recordIndexes();
    statements << QStringLiteral("CREATE TABLE record_detail ("
                                 "record_seq %1 NOT NULL REFERENCES action_record (seq) ON DELETE CASCADE, "
                                 "name TEXT NOT NULL, "
                                 "value TEXT NOT NULL, "
                                 "PRIMARY KEY (record_seq, name))")
                      .arg(reference)
               << QStringLiteral("CREATE TABLE record_measurement ("
                                 "record_seq %1 NOT NULL REFERENCES action_record (seq) ON DELETE CASCADE, "
                                 "position INTEGER NOT NULL, "
                                 "name TEXT NOT NULL, "
                                 "value DOUBLE PRECISION NOT NULL, "
                                 "unit TEXT NOT NULL, "
                                 "lower_limit DOUBLE PRECISION, "
                                 "upper_limit DOUBLE PRECISION, "
                                 "held SMALLINT CHECK (held IN (0, 1)), "
                                 "PRIMARY KEY (record_seq, position))")
                      .arg(reference);
    if (!postgres) {
        // The local copy's delivery marks: which records still wait for the
        // server, in the order they were kept, and which it refused.
        statements << QStringLiteral("CREATE TABLE delivery ("
                                     "record_seq INTEGER PRIMARY KEY REFERENCES action_record (seq), "
                                     "delivered_at BIGINT, "
                                     "problem TEXT)")
                   << QStringLiteral("CREATE INDEX delivery_waiting ON delivery (record_seq) "
                                     "WHERE delivered_at IS NULL AND problem IS NULL");
    }
    return statements;
}

/// The outcome "done": a pass means that something was judged and held.
/// The records kept before that said "pass" of every action that ended
/// well; those of the kinds of that time that judged nothing (no
/// measurement with limits, no re-read compared) are done.
QStringList versionTwo(bool postgres)
{
    const QString outcomes = QStringLiteral("'pass', 'fail', 'aborted', 'done'");
    QStringList statements;
    if (postgres) {
        statements << QStringLiteral("ALTER TABLE action_record DROP CONSTRAINT action_record_outcome_check")
                   << QStringLiteral("ALTER TABLE action_record ADD CONSTRAINT action_record_outcome_check "
                                     "CHECK (outcome IN (%1))")
                          .arg(outcomes);
    } else {
        // SQLite changes a constraint only by making the table anew. The
        // row numbers stay, so the details, measurements and delivery marks
        // still belong to their records; ensure() turns the foreign keys
        // off meanwhile, or dropping the old table would take them along.
        statements << actionRecordTable(QStringLiteral("action_record_next"), false, outcomes)
                   << QStringLiteral("INSERT INTO action_record_next (%1) SELECT %1 FROM action_record").arg(RecordColumns)
                   << QStringLiteral("DROP TABLE action_record")
                   << QStringLiteral("ALTER TABLE action_record_next RENAME TO action_record");
        statements << recordIndexes();
    }
    statements << QStringLiteral(
        "UPDATE action_record SET outcome = 'done' "
        "WHERE outcome = 'pass' "
        "AND kind IN ('identification', 'configuration-write', 'restore', 'load-configuration', 'auto-setup', "
        "'calibration', 'environmental-test', 'configuration-saved') "
        "AND NOT EXISTS (SELECT 1 FROM record_measurement m "
        "WHERE m.record_seq = action_record.seq AND m.held IS NOT NULL) "
        "AND NOT EXISTS (SELECT 1 FROM record_detail d "
        "WHERE d.record_seq = action_record.seq AND d.name = 'RereadMatched')");
    return statements;
}

/// Asked with a statement of its own, not the driver's list of tables: a
/// connection that has gone must fail here, not look like an empty
/// database.
bool hasVersionTable(RecordConnection &connection)
{
    // current_schema() is where Postgres puts a table created without a schema name, so a
    // schema_version in another schema does not count as this one.
    QSqlQuery exists = connection.prepare(
        connection.isServer() ? QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                               "WHERE table_schema = current_schema() AND table_name = ?")
                              : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
    exists.addBindValue(QStringLiteral("schema_version"));
    connection.exec(exists);
    return exists.next() && exists.value(0).toInt() > 0;
}

/// Every detail, measurement and delivery mark still has its record.
void checkReferences(RecordConnection &connection)
{
    QSqlQuery check = connection.prepare(QStringLiteral("PRAGMA foreign_key_check"));
    connection.exec(check);
    if (check.next())
        throw RecordsError(QStringLiteral("%1: the migration would leave rows of %2 without their record")
                               .arg(connection.where(), check.value(0).toString()));
}

} // namespace

RecordSchema::RecordSchema()
    : RecordSchema(steps())
{
}

// Takes the steps in any order. Sorting them lets targetVersion read the last one and ensure walk
// upwards.
RecordSchema::RecordSchema(QList<Step> steps)
    : m_steps(std::move(steps))
{
    std::sort(m_steps.begin(), m_steps.end(), [](const Step &a, const Step &b) { return a.version < b.version; });
}

QList<RecordSchema::Step> RecordSchema::steps()
{
    return {Step{1, versionOne(false), versionOne(true)}, Step{2, versionTwo(false), versionTwo(true)}};
}

int RecordSchema::targetVersion() const
{
    // Taken from the steps held, not from CurrentVersion, so a schema built from other steps has
    // its own target; without steps it is 0.
    return m_steps.isEmpty() ? 0 : m_steps.constLast().version;
}

int RecordSchema::version(RecordConnection &connection)
{
    // The select below would fail on a missing table, so its absence is answered first.
    if (!hasVersionTable(connection))
        return 0;
    QSqlQuery query = connection.prepare(QStringLiteral("SELECT max(version) FROM schema_version"));
    connection.exec(query);
    // max() over an empty table still returns a row, holding null, which toInt() turns into 0.
    return query.next() ? query.value(0).toInt() : 0;
}

int RecordSchema::ensure(RecordConnection &connection) const
{
    const bool postgres = connection.dialect() == RecordsUrl::Dialect::Postgres;
    if (postgres)
        return migrate(connection);
    // SQLite takes the foreign keys off or on only outside a transaction; a
    // step that makes a table anew needs them off, and the check before the
    // commit finds any reference it would have broken.
    connection.execFixed(QStringLiteral("PRAGMA foreign_keys = OFF"));
    try {
        const int version = migrate(connection);
        connection.execFixed(QStringLiteral("PRAGMA foreign_keys = ON"));
        return version;
    } catch (...) {
        if (connection.isOpen()) {
            // The step's own failure is the one to tell; this one may follow from it.
            try {
                connection.execFixed(QStringLiteral("PRAGMA foreign_keys = ON"));
            } catch (...) {
            }
        }
        throw;
    }
}

int RecordSchema::migrate(RecordConnection &connection) const
{
    const bool postgres = connection.dialect() == RecordsUrl::Dialect::Postgres;
    connection.begin();
    try {
        if (postgres) {
            QSqlQuery lock = connection.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
            lock.addBindValue(MigrationLock);
            connection.exec(lock);
        }
        if (!hasVersionTable(connection))
            connection.execFixed(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"));
        QSqlQuery read = connection.prepare(QStringLiteral("SELECT max(version) FROM schema_version"));
        connection.exec(read);
        const QVariant stored = read.next() ? read.value(0) : QVariant();
        read.finish();
        int version = stored.isNull() ? 0 : stored.toInt();
        if (stored.isNull()) {
            QSqlQuery insert = connection.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
            insert.addBindValue(0);
            connection.exec(insert);
        }
        if (version > targetVersion())
            throw RecordsError(QStringLiteral("%1: the records are at schema version %2, newer than this program's %3; "
                                              "nothing is written there until the program is updated")
                                   .arg(connection.where())
                                   .arg(version)
                                   .arg(targetVersion()));
        const int before = version;
        for (const Step &step : m_steps) {
            if (step.version <= version)
                continue;
            for (const QString &statement : postgres ? step.postgres : step.sqlite)
                connection.execFixed(statement);
            QSqlQuery update = connection.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
            update.addBindValue(step.version);
            connection.exec(update);
            version = step.version;
        }
        if (!postgres && version != before)
            checkReferences(connection);
        connection.commit();
        return version;
    } catch (...) {
        connection.rollback();
        throw;
    }
}
