// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordsUrl.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

/// One database connection to a records database, used on the thread that
/// made it. Every failure throws RecordsError; a SQLite file that is not a
/// database, or a damaged one, says so (RecordsError::isUnusableFile). Every
/// statement with a value from outside is prepared and the value bound.
class RecordConnection
{
public:
    enum class Mode { ReadWrite, ReadOnly };

    explicit RecordConnection(RecordsUrl url, Mode mode = Mode::ReadWrite);
    ~RecordConnection();
    RecordConnection(const RecordConnection &) = delete;
    RecordConnection &operator=(const RecordConnection &) = delete;

    /// Opens the connection unless it is open. A SQLite file opened for
    /// writing is made with its folder; one opened for reading must exist.
    void open();
    void close();
    bool isOpen() const;
    /// A trivial statement answered: the connection still works.
    bool isAlive();

    const RecordsUrl &url() const { return m_url; }
    RecordsUrl::Dialect dialect() const { return m_url.dialect; }
    bool isServer() const { return m_url.isServer(); }
    QSqlDatabase database() const;

    /// A prepared statement; bind its values, then exec().
    QSqlQuery prepare(const QString &sql);
    /// Runs a prepared statement.
    void exec(QSqlQuery &query);
    /// Runs a statement that takes no value from outside.
    void execFixed(const QString &sql);

    /// A write transaction; SQLite takes its write lock at once, so two
    /// writers wait for each other instead of failing half-way.
    void begin();
    void commit();
    void rollback();

    /// Where the records are, for messages.
    QString where() const;

private:
    [[noreturn]] void fail(const QString &what, const QString &detail) const;
    [[noreturn]] void fail(const QString &what, const QSqlError &error) const;

    RecordsUrl m_url;
    Mode m_mode = Mode::ReadWrite;
    QString m_name;
};
