// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordSpool.h"

#include "RecordConnection.h"

// Tracks delivery with one row per record in the table delivery: it waits while delivered_at and
// problem are both null, and leaves the waiting set when either is filled. queue adds the row,
// waiting reads the records through RecordQuery, and the mark methods settle them. Only
// markDelivered opens a transaction of its own.
RecordSpool::RecordSpool(RecordConnection &local)
    : m_local(local)
{
}

void RecordSpool::queue(qint64 seq)
{
    // A record queued twice keeps its first row and the marks on it.
    QSqlQuery query = m_local.prepare(QStringLiteral("INSERT OR IGNORE INTO delivery (record_seq) VALUES (?)"));
    query.addBindValue(seq);
    m_local.exec(query);
}

QList<RecordQuery::Row> RecordSpool::waiting(int limit)
{
    // Row order is the order in which the records were kept.
    return RecordQuery(m_local).rows(
        QStringLiteral("r.seq IN (SELECT record_seq FROM delivery WHERE delivered_at IS NULL AND problem IS NULL)"), {},
        RecordQuery::Order::ByRow, limit);
}

int RecordSpool::waitingCount()
{
    QSqlQuery query =
        m_local.prepare(QStringLiteral("SELECT count(*) FROM delivery WHERE delivered_at IS NULL AND problem IS NULL"));
    m_local.exec(query);
    return query.next() ? query.value(0).toInt() : 0;
}

void RecordSpool::markDelivered(const QList<qint64> &seqs, qint64 atMs)
{
    // The whole batch is marked or none of it; the statement is prepared once and bound anew for
    // each record.
    m_local.begin();
    try {
        QSqlQuery query = m_local.prepare(QStringLiteral("UPDATE delivery SET delivered_at = ? WHERE record_seq = ?"));
        for (const qint64 seq : seqs) {
            query.bindValue(0, atMs);
            query.bindValue(1, seq);
            m_local.exec(query);
        }
        m_local.commit();
    } catch (...) {
        m_local.rollback();
        throw;
    }
}

void RecordSpool::markRefused(qint64 seq, const QString &problem)
{
    QSqlQuery query = m_local.prepare(QStringLiteral("UPDATE delivery SET problem = ? WHERE record_seq = ?"));
    query.addBindValue(problem);
    query.addBindValue(seq);
    m_local.exec(query);
}

int RecordSpool::refusedCount()
{
    QSqlQuery query = m_local.prepare(QStringLiteral("SELECT count(*) FROM delivery WHERE problem IS NOT NULL"));
    m_local.exec(query);
    return query.next() ? query.value(0).toInt() : 0;
}
