// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlQuery>

#include <optional>

class RecordConnection;
struct ActionRecord;

/// Writes records into an open connection, inside the caller's
/// transaction. A record whose id is already there is left as it is, so
/// writing the same record twice keeps one: that makes delivery to the
/// server safe to repeat.
class RecordWriter
{
public:
    explicit RecordWriter(RecordConnection &connection);

    /// The record's row number, or nothing when a record with its id was
    /// already there (its details and measurements came with it).
    std::optional<qint64> insert(const ActionRecord &record);

private:
    void prepare();

    RecordConnection &m_connection;
    bool m_prepared = false;
    QSqlQuery m_record;
    QSqlQuery m_detail;
    QSqlQuery m_measurement;
};
