// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordKeeper.h"

#include "RecordConnection.h"
#include "LocalRecordFile.h"
#include "RecordCounts.h"
#include "RecordLeftovers.h"
#include "RecordSpool.h"
#include "RecordWriter.h"
#include "RecordsError.h"

#include <QMutexLocker>
#include <QThread>
#include <QTimer>

// Carries records from any thread into the local file and holds on to them while that fails.
// enqueue() adds to m_incoming under the mutex and posts a wake; writeIncoming() moves the list to
// m_unwritten and writes it in one transaction, or leaves it there for the retry timer. Apart from
// the two members guarded by the mutex, the working state belongs to the keeper's thread. The
// counts and leftovers are shared with other objects. finish() makes a last attempt and must come
// last, as it ends the thread.
RecordKeeper::RecordKeeper(QString localPath, bool forServer, std::shared_ptr<RecordCounts> counts,
                           std::shared_ptr<RecordLeftovers> leftovers, int firstRetryMs, int lastRetryMs)
    : m_localPath(std::move(localPath))
    , m_forServer(forServer)
    , m_counts(std::move(counts))
    , m_leftovers(std::move(leftovers))
    , m_firstRetryMs(firstRetryMs)
    , m_lastRetryMs(lastRetryMs)
    , m_retryMs(firstRetryMs)
    , m_retry(new QTimer(this))
{
    // Single shot, because each failed attempt starts it again with a longer delay. As a child of
    // the keeper it moves to another thread along with it.
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &RecordKeeper::writeIncoming);
}

RecordKeeper::~RecordKeeper() = default;

void RecordKeeper::enqueue(ActionRecord record)
{
    QMutexLocker lock(&m_mutex);
    m_incoming.append(std::move(record));
    // One wake serves every record added before it runs: three quick calls post one
    // writeIncoming(), which takes all three.
    if (!m_wakePosted) {
        m_wakePosted = true;
        QMetaObject::invokeMethod(this, &RecordKeeper::writeIncoming, Qt::QueuedConnection);
    }
}

void RecordKeeper::open()
{
    if (m_local && m_local->isOpen())
        return;
    closeLocal();
    LocalRecordFile::Opened opened = LocalRecordFile::open(m_localPath);
    m_local = std::move(opened.connection);
    m_writer = std::make_unique<RecordWriter>(*m_local);
    if (!opened.keptAside.isEmpty())
        startedAnew(opened.keptAside);
}

void RecordKeeper::keepAside(const RecordsError &failure)
{
    closeLocal();
    startedAnew(LocalRecordFile::keepAside(m_localPath, failure));
}

void RecordKeeper::startedAnew(const QString &message)
{
    // What waited for the server in the old file stays there; the new one
    // has nothing waiting yet.
    m_counts->waiting.store(0);
    // Makes the next countWaiting() count again, this time in the new file.
    m_counted = false;
    QString told = message;
    if (m_forServer)
        told += QStringLiteral(" Records in the old file that had not reached the server yet stay in it.");
    emit keptAside(told);
}

void RecordKeeper::closeLocal()
{
    // The writer was built on *m_local, so it goes before the connection does.
    m_writer.reset();
    m_local.reset();
}

void RecordKeeper::start()
{
    try {
        open();
        countWaiting();
    } catch (const RecordsError &e) {
        closeLocal();
        // Remembered so that writeIncoming() does not report the same failure a second time. The
        // keeper goes on, and the next write tries to open the file again.
        m_lastProblem = e.message();
        emit failed(QStringLiteral("Records cannot be kept on this station: %1").arg(e.message()));
    }
    emit changed();
}

void RecordKeeper::countWaiting()
{
    if (!m_forServer || m_counted)
        return;
    m_counts->waiting.store(RecordSpool(*m_local).waitingCount());
    m_counted = true;
    // Delivery starts only once the count is known, so that it never takes
    // away from a count that was not yet there.
    emit kept();
}

void RecordKeeper::writeIncoming()
{
    QList<ActionRecord> taken;
    {
        // Only a swap under the lock: the caller of enqueue() never waits
        // for records to be moved.
        QMutexLocker lock(&m_mutex);
        taken.swap(m_incoming);
        m_wakePosted = false;
    }
    if (m_unwritten.isEmpty())
        m_unwritten = std::move(taken);
    else
        m_unwritten.append(std::move(taken));
    // While a retry is pending, new records only join the list. The timer's own call gets through,
    // because a single-shot timer is no longer active when it fires.
    if (m_unwritten.isEmpty() || m_retry->isActive())
        return;
    int queued = 0;
    try {
        try {
            queued = writeUnwritten();
        } catch (const RecordsError &e) {
            // A file found damaged only now: kept aside, and the records
            // go into a new one at once.
            if (!e.isUnusableFile())
                throw;
            keepAside(e);
            // m_unwritten is cleared only after success, so the second attempt still has every
            // record. If it fails too, the outer handler takes over.
            queued = writeUnwritten();
        }
    } catch (const RecordsError &e) {
        closeLocal();
        const QString problem = QStringLiteral("%1 records wait in memory and cannot be kept on this station: %2")
                                    .arg(m_unwritten.size())
                                    .arg(e.message());
        // Compares the bare message, since the number of records in the full text may grow with
        // each attempt.
        if (e.message() != m_lastProblem)
            emit failed(problem);
        m_lastProblem = e.message();
        retryLater();
        return;
    }
    // The two counts can move by different amounts: with a server, five records of which one was
    // already in the file add 4 to waiting and take 5 from notKept.
    m_counts->waiting.fetch_add(queued);
    m_counts->notKept.fetch_sub(int(m_unwritten.size()));
    m_unwritten.clear();
    m_lastProblem.clear();
    m_retryMs = m_firstRetryMs;
    emit changed();
    if (queued > 0)
        emit kept();
}

int RecordKeeper::writeUnwritten()
{
    open();
    // Must come before the inserts. With 3 left from earlier and 2 new, it stores 3 and the caller
    // adds 2; counting afterwards would find 5 and end at 7.
    countWaiting();
    RecordSpool spool(*m_local);
    int queued = 0;
    m_local->begin();
    try {
        for (const ActionRecord &record : std::as_const(m_unwritten)) {
            const std::optional<qint64> seq = m_writer->insert(record);
            if (seq && m_forServer) {
                // Queued in the same transaction as the insert, so no record is kept without its
                // mark for the server.
                spool.queue(*seq);
                ++queued;
            }
        }
        m_local->commit();
    } catch (...) {
        m_local->rollback();
        throw;
    }
    return queued;
}

void RecordKeeper::retryLater()
{
    // Starts with the current delay, then doubles it up to the limit: from 1000 with a limit of
    // 5000 the waits are 1000, 2000, 4000, 5000 and 5000 again. A successful write resets it.
    m_retry->start(m_retryMs);
    m_retryMs = std::min(m_retryMs * 2, m_lastRetryMs);
}

void RecordKeeper::finish()
{
    // An active timer would make writeIncoming() return without trying. The second stop ends the
    // retry that a failed last attempt has just started.
    m_retry->stop();
    writeIncoming();
    m_retry->stop();
    if (!m_unwritten.isEmpty()) {
        QMutexLocker lock(&m_leftovers->mutex);
        m_leftovers->records = std::move(m_unwritten);
        m_leftovers->problem = m_lastProblem;
        m_unwritten.clear();
    }
    closeLocal();
    QThread::currentThread()->quit();
}
