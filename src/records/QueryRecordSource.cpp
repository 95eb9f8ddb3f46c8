// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueryRecordSource.h"

#include "RecordQuery.h"
#include "RecordsError.h"

// Answers a read by querying the database on this object's own thread and signals the records or
// the error under the caller's ticket.
QueryRecordSource::QueryRecordSource(RecordsUrl url, QObject *parent)
    : RecordSource(parent)
    , m_url(std::move(url))
{
}

void QueryRecordSource::startRead(quint64 ticket, const RecordFilter &filter)
{
    // Queued, so no answer can arrive before startRead() returns; the filter is copied because the
    // reference may be gone by then.
    QMetaObject::invokeMethod(this, [this, ticket, filter] { answer(ticket, filter); }, Qt::QueuedConnection);
}

void QueryRecordSource::answer(quint64 ticket, const RecordFilter &filter)
{
    try {
        emit recordsRead(ticket, RecordQuery::read(m_url, filter), QString());
    } catch (const RecordsError &e) {
        emit readFailed(ticket, e.message());
    }
}
