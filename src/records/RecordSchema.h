// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

class RecordConnection;

/// The tables of the records, made and brought up to date by the program:
/// the table schema_version holds the version a database is at, and each
/// migration step takes it one version further, in one transaction, so a
/// database is never left between two versions. Two stations that find a
/// new server at once take turns.
class RecordSchema
{
public:
    /// The statements that take a database from version - 1 to version,
    /// for each dialect. The local copy's own table (the delivery marks)
    /// exists only in SQLite.
    struct Step {
        int version = 0;
        QStringList sqlite;
        QStringList postgres;
    };

    /// The program's schema: every step up to CurrentVersion.
    RecordSchema();
    explicit RecordSchema(QList<Step> steps);

    /// 1: the records, their details and measurements, the delivery marks;
    /// 2: the outcome "done".
    static constexpr int CurrentVersion = 2;
    static QList<Step> steps();

    /// The version this schema brings a database to.
    int targetVersion() const;

    /// Makes the tables or migrates them; the version the database is now
    /// at. A database of a newer version than this program knows is
    /// refused (RecordsError): writing to it could lose what it added.
    int ensure(RecordConnection &connection) const;

    /// The version a database is at without changing it; 0 when it has no
    /// records tables.
    static int version(RecordConnection &connection);

private:
    /// The steps in one transaction.
    int migrate(RecordConnection &connection) const;

    QList<Step> m_steps;
};
