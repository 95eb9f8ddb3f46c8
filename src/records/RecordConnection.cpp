// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordConnection.h"

#include "RecordsError.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {

/// Milliseconds a SQLite writer waits for another to finish.
constexpr int SqliteBusyMs = 10000;

// Qt keeps connections in one table per process, and adding a name twice replaces the first. The
// atomic counter gives each object its own name, whichever thread makes it.
QString connectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("verrolink-records-%1").arg(counter.fetch_add(1));
}

// Prefers the database's own words to the driver's; simplified() folds a message of several lines
// into one.
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown error") : text.simplified();
}

/// SQLite's primary result codes for a damaged file (SQLITE_CORRUPT, with
/// its extended codes) and for one that is not a database (SQLITE_NOTADB);
/// a read-only or a full disk has codes of its own.
RecordsError::Cause sqliteCause(const QSqlError &error)
{
    constexpr int SqliteCorrupt = 11;
    constexpr int SqliteNotADatabase = 26;
    bool isNumber = false;
    // SQLite keeps the primary code in the low byte of an extended one: 267 & 0xff is 11, a
    // damaged file. Text that is no number gives 0 and leaves isNumber false.
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    if (isNumber && code == SqliteNotADatabase)
        return RecordsError::Cause::NotADatabase;
    if (isNumber && code == SqliteCorrupt)
        return RecordsError::Cause::Damaged;
    return RecordsError::Cause::Other;
}

} // namespace

RecordConnection::RecordConnection(RecordsUrl url, Mode mode)
    : m_url(std::move(url))
    , m_mode(mode)
    , m_name(connectionName())
{
}

// The connection is closed before its name is removed. Queries made from it must be gone by then,
// as Qt warns of a connection still in use and leaves them broken.
RecordConnection::~RecordConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase RecordConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QString RecordConnection::where() const
{
    return m_url.displayText();
}

void RecordConnection::fail(const QString &what, const QString &detail) const
{
    throw RecordsError(QStringLiteral("%1: %2: %3").arg(where(), what, detail));
}

void RecordConnection::fail(const QString &what, const QSqlError &error) const
{
    // Only SQLite's codes go through sqliteCause(): a PostgreSQL SQLSTATE such as 22027 would be
    // masked to 11 and pass for a damaged file.
    throw RecordsError(QStringLiteral("%1: %2: %3").arg(where(), what, errorText(error)),
                       m_url.dialect == RecordsUrl::Dialect::Sqlite ? sqliteCause(error) : RecordsError::Cause::Other);
}

void RecordConnection::open()
{
    if (isOpen())
        return;
    if (!m_url.isValid())
        throw RecordsError(m_url.error);
    const bool sqlite = m_url.dialect == RecordsUrl::Dialect::Sqlite;
    const QString driver = sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw RecordsError(QStringLiteral("%1: Qt's %2 driver is not installed (Debian: %3)")
                               .arg(where(), driver,
                                    sqlite ? QStringLiteral("libqt6sql6-sqlite") : QStringLiteral("libqt6sql6-psql")));
    // close() leaves the name registered, so opening again takes up the same entry instead of
    // replacing it.
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(driver, m_name);
    if (sqlite) {
        const QFileInfo file(m_url.path);
        // Checked first so that the message says plainly that the file is missing.
        if (m_mode == Mode::ReadOnly && !file.exists())
            throw RecordsError(QStringLiteral("%1: no records file there").arg(where()));
        if (m_mode == Mode::ReadWrite && !QDir().mkpath(file.absolutePath()))
            fail(QStringLiteral("cannot make the folder"), file.absolutePath());
        db.setDatabaseName(m_url.path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteBusyMs);
        if (m_mode == Mode::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        // Connect options take effect only when the connection opens, so they are set before
        // db.open().
        db.setConnectOptions(options);
    } else {
        db.setHostName(m_url.host);
        // Port 0 means none was given, and the driver then uses its default.
        if (m_url.port != 0)
            db.setPort(m_url.port);
        db.setUserName(m_url.user);
        db.setDatabaseName(m_url.database);
        db.setConnectOptions(m_url.connectOptions());
    }
    // SQLite reads the file's content only when a statement needs it, so a file that is not a
    // database can pass here and fail at a later statement.
    if (!db.open())
        fail(QStringLiteral("cannot open"), db.lastError());
    if (sqlite) {
        // SQLite holds this setting per connection, not in the file, so it is made at each
        // opening.
        execFixed(QStringLiteral("PRAGMA foreign_keys = ON"));
        if (m_mode == Mode::ReadWrite) {
            // A committed record survives a crash or a power cut; readers
            // (the console program, the history) never block the writer.
            execFixed(QStringLiteral("PRAGMA journal_mode = WAL"));
            // In WAL mode the lower level NORMAL could lose the latest commits in a power cut.
            execFixed(QStringLiteral("PRAGMA synchronous = FULL"));
        }
    }
}

void RecordConnection::close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
}

bool RecordConnection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

bool RecordConnection::isAlive()
{
    if (!isOpen())
        return false;
    QSqlQuery query(database());
    // Qt's open flag stays set when a server drops the connection; only a statement that goes
    // there and back shows the loss.
    return query.exec(QStringLiteral("SELECT 1")) && query.next();
}

QSqlQuery RecordConnection::prepare(const QString &sql)
{
    QSqlQuery query(database());
    // Rows are not cached, which saves memory on long results; callers can only step forward
    // through them. It has to be set before the statement runs.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(QStringLiteral("cannot prepare a statement"), query.lastError());
    return query;
}

void RecordConnection::exec(QSqlQuery &query)
{
    if (!query.exec())
        fail(QStringLiteral("a statement failed"), query.lastError());
}

void RecordConnection::execFixed(const QString &sql)
{
    QSqlQuery query(database());
    if (!query.exec(sql))
        fail(QStringLiteral("a statement failed"), query.lastError());
}

void RecordConnection::begin()
{
    // The wait for SQLite's write lock ends after SqliteBusyMs, 10 s, and begin() then throws with
    // no transaction started.
    execFixed(m_url.dialect == RecordsUrl::Dialect::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

void RecordConnection::commit()
{
    execFixed(QStringLiteral("COMMIT"));
}

void RecordConnection::rollback()
{
    // Called after a failure; the transaction may already be gone with a
    // lost connection, which leaves nothing to undo.
    if (isOpen()) {
        QSqlQuery query(database());
        // The result is ignored on purpose: execFixed() would throw here and hide the failure that
        // led to the rollback.
        query.exec(QStringLiteral("ROLLBACK"));
    }
}
