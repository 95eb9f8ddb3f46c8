// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordQuery.h"

#include <QList>

class RecordConnection;

/// The local copy's delivery marks: every record kept while a server is
/// configured waits here, in the order it was kept, until the server has
/// it. A record the server refused stays in the local copy with the
/// server's reason and is not offered again.
class RecordSpool
{
public:
    explicit RecordSpool(RecordConnection &local);

    /// Marks a kept record as waiting; inside the caller's transaction.
    void queue(qint64 seq);
    /// The oldest records still waiting, at most limit of them.
    QList<RecordQuery::Row> waiting(int limit);
    int waitingCount();
    void markDelivered(const QList<qint64> &seqs, qint64 atMs);
    void markRefused(qint64 seq, const QString &problem);
    /// How many the server refused.
    int refusedCount();

private:
    RecordConnection &m_local;
};
