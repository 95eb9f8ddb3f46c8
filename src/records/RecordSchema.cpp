// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordSchema.h"

#include "RecordConnection.h"
#include "RecordsError.h"


#include <algorithm>

namespace {

/// Serialises the stations that migrate one server at the same moment; any
/// number of the program's own, held only until the migration commits.
constexpr qint64 MigrationLock = 0x5665'7272'6f4c;

// Builds the statements of version 1. The dialects differ in the type of the row number and in the
// delivery table. ensure runs the list from front to back, so action_record has to stand before
// the tables that refer to it.
QStringList versionOne(bool postgres)
{
    // SQLite makes an INTEGER PRIMARY KEY an alias of the rowid and fills it in when an insert
    // leaves it out; Postgres needs an identity column for that. RecordWriter relies on both, as
    // it never names seq in its inserts.
    const QString seq = postgres ? QStringLiteral("seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                                 : QStringLiteral("seq INTEGER PRIMARY KEY");
    // Has to hold every value of seq: INTEGER is only 32 bits wide in Postgres, but up to 64 in
    // SQLite.
    const QString reference = postgres ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    // The outcome check takes these three texts only, so a further outcome needs a migration step
    // before it can be stored. A record has one value for each detail name, while measurements are
    // keyed by position and may repeat a name.
    QStringList statements{
        QStringLiteral("CREATE TABLE action_record ("
                       "%1, "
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
                       "outcome TEXT NOT NULL CHECK (outcome IN ('pass', 'fail', 'aborted')), "
                       "reason TEXT NOT NULL)")
            .arg(seq),
        QStringLiteral("CREATE INDEX action_record_sensor ON action_record (sensor_id, recorded_at)"),
        QStringLiteral("CREATE INDEX action_record_time ON action_record (recorded_at)"),
        QStringLiteral("CREATE TABLE record_detail ("
                       "record_seq %1 NOT NULL REFERENCES action_record (seq) ON DELETE CASCADE, "
                       "name TEXT NOT NULL, "
                       "value TEXT NOT NULL, "
                       "PRIMARY KEY (record_seq, name))")
            .arg(reference),
        QStringLiteral("CREATE TABLE record_measurement ("
                       "record_seq %1 NOT NULL REFERENCES action_record (seq) ON DELETE CASCADE, "
                       "position INTEGER NOT NULL, "
                       "name TEXT NOT NULL, "
                       "value DOUBLE PRECISION NOT NULL, "
                       "unit TEXT NOT NULL, "
                       "lower_limit DOUBLE PRECISION, "
                       "upper_limit DOUBLE PRECISION, "
                       "held SMALLINT CHECK (held IN (0, 1)), "
                       "PRIMARY KEY (record_seq, position))")
            .arg(reference),
    };
    // Comes last because delivery refers to action_record. The partial index has the same
    // condition as the queries for waiting records in RecordSpool, so it covers just the rows
    // still waiting, however many have been delivered.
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
    // A database already at version 1 skips this step, so a change to versionOne reaches new
    // databases only; a change for existing ones needs a further step, with version 2.
    return {Step{1, versionOne(false), versionOne(true)}};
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

// Does everything in one transaction. Both dialects can roll back a CREATE TABLE, so a step that
// fails halfway also takes back the steps before it and the version they wrote.
int RecordSchema::ensure(RecordConnection &connection) const
{
    const bool postgres = connection.dialect() == RecordsUrl::Dialect::Postgres;
    connection.begin();
    try {
        // Taken before the first look at the tables: a second station waits here until the first
        // has committed or rolled back, then decides from what it finds. Postgres releases the
        // lock with the transaction, so no unlock is needed.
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
        // Closes the select, whose cursor would otherwise stay open while tables are made and the
        // transaction commits.
        read.finish();
        int version = stored.isNull() ? 0 : stored.toInt();
        // Null means the table has no row yet. One is put in at version 0 because the steps below
        // use UPDATE, which would change nothing in an empty table.
        if (stored.isNull()) {
            QSqlQuery insert = connection.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
            insert.addBindValue(0);
            connection.exec(insert);
        }
        // Checked before any step runs; the throw passes through the catch below, which rolls
        // back.
        if (version > targetVersion())
            throw RecordsError(QStringLiteral("%1: the records are at schema version %2, newer than this program's %3; "
                                              "nothing is written there until the program is updated")
                                   .arg(connection.where())
                                   .arg(version)
                                   .arg(targetVersion()));
        // With a single step 1, a database at 0 runs it and returns 1; one already at 1 skips it
        // and returns 1 unchanged.
        for (const Step &step : m_steps) {
            if (step.version <= version)
                continue;
            for (const QString &statement : postgres ? step.postgres : step.sqlite)
                connection.execFixed(statement);
            // Needs no WHERE, as the table holds one row, the one inserted above.
            QSqlQuery update = connection.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
            update.addBindValue(step.version);
            connection.exec(update);
            version = step.version;
        }
        connection.commit();
        return version;
    } catch (...) {
        connection.rollback();
        throw;
    }
}
