// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>

class QTimer;
class RecordConnection;
class RecordWriter;
struct RecordCounts;

/// Writes submitted records into the local SQLite copy, on a thread of its
/// own so that the user's actions never wait for a disk, and marks them
/// for the server when one is configured. Records that cannot be written
/// stay in memory, are reported and written again later; none is dropped.
class RecordKeeper : public QObject
{
    Q_OBJECT

public:
    RecordKeeper(QString localPath, bool forServer, std::shared_ptr<RecordCounts> counts, int firstRetryMs,
                 int lastRetryMs);
    ~RecordKeeper() override;

    /// From any thread: takes the record; it is written soon after.
    void enqueue(ActionRecord record);

    /// On the keeper's thread: opens the local copy and counts what still
    /// waits for the server from an earlier run.
    void start();
    /// On the keeper's thread: writes what is queued, closes and ends the
    /// thread.
    void finish();

signals:
    /// Records were written; when a server is configured some wait for it.
    void kept();
    /// The counts changed.
    void changed();
    /// A failure the user must see.
    void failed(const QString &message);

private:
    void writeIncoming();
    void open();
    /// The records an earlier run left waiting for the server, once.
    void countWaiting();
    void closeLocal();
    void retryLater();

    QString m_localPath;
    bool m_forServer = false;
    std::shared_ptr<RecordCounts> m_counts;
    int m_firstRetryMs = 0;
    int m_lastRetryMs = 0;
    int m_retryMs = 0;

    QMutex m_mutex;
    QList<ActionRecord> m_incoming; // guarded by m_mutex
    bool m_wakePosted = false;      // guarded by m_mutex

    /// Taken from m_incoming but not yet written, oldest first.
    QList<ActionRecord> m_unwritten;
    std::unique_ptr<RecordConnection> m_local;
    std::unique_ptr<RecordWriter> m_writer;
    QTimer *m_retry = nullptr;
    QString m_lastProblem;
    bool m_counted = false;
};
