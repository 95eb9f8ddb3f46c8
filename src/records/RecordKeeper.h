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
class RecordsError;
class RecordWriter;
struct RecordCounts;
struct RecordLeftovers;

/// Writes submitted records into the local SQLite copy, on a thread of its
/// own so that the user's actions never wait for a disk, and marks them
/// for the server when one is configured. Records that cannot be written
/// stay in memory, are reported and written again later; none is dropped:
/// what is still unwritten when the keeper ends is handed over as its
/// leftovers. A local file that is not a database is kept aside and a new
/// one started (LocalRecordFile).
class RecordKeeper : public QObject
{
    Q_OBJECT

public:
    RecordKeeper(QString localPath, bool forServer, std::shared_ptr<RecordCounts> counts,
                 std::shared_ptr<RecordLeftovers> leftovers, int firstRetryMs, int lastRetryMs);
    ~RecordKeeper() override;

    /// From any thread: takes the record; it is written soon after.
    void enqueue(ActionRecord record);

    /// On the keeper's thread: opens the local copy and counts what still
    /// waits for the server from an earlier run.
    void start();
    /// On the keeper's thread: writes what is queued, hands over what
    /// could not be written, closes and ends the thread.
    void finish();

signals:
    /// Records were written; when a server is configured some wait for it.
    void kept();
    /// The counts changed.
    void changed();
    /// A failure the user must see.
    void failed(const QString &message);
    /// The local file could not be used and was kept aside: where, and
    /// that a new one took its place.
    void keptAside(const QString &message);

private:
    void writeIncoming();
    /// One attempt at writing m_unwritten; RecordsError when it failed.
    int writeUnwritten();
    void open();
    /// Moves a local file that failed as unusable aside, so that the
    /// next open starts a new one.
    void keepAside(const RecordsError &failure);
    void startedAnew(const QString &message);
    /// The records an earlier run left waiting for the server, once.
    void countWaiting();
    void closeLocal();
    void retryLater();

    QString m_localPath;
    bool m_forServer = false;
    std::shared_ptr<RecordCounts> m_counts;
    std::shared_ptr<RecordLeftovers> m_leftovers;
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
