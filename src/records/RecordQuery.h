// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "RecordFilter.h"
#include "RecordsUrl.h"

#include <QList>
#include <QVariantList>

class RecordConnection;

/// Reads records, whole (details and measurements), from an open
/// connection. Three statements whatever the number of records, each
/// served by an index when the filter names a sensor.
class RecordQuery
{
public:
    /// A record with its row number in the database it was read from.
    struct Row {
        qint64 seq = 0;
        ActionRecord record;
    };
    enum class Order { ByTime, ByRow };

    explicit RecordQuery(RecordConnection &connection);

    /// The records that match, in time order. A database without records
    /// tables has none.
    QList<ActionRecord> records(const RecordFilter &filter);

    /// The rows that meet a condition of the program's own (a fragment on
    /// the table action_record, alias r, with "?" for each value, which is
    /// bound), in the given order, at most limit of them (0: all).
    QList<Row> rows(const QString &condition, const QVariantList &values, Order order, int limit = 0);

    /// Opens url for reading, reads, closes.
    static QList<ActionRecord> read(const RecordsUrl &url, const RecordFilter &filter);

private:
    RecordConnection &m_connection;
};
