// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordCourier.h"

#include "RecordConnection.h"
#include "RecordCounts.h"
#include "RecordQuery.h"
#include "RecordSchema.h"
#include "RecordSpool.h"
#include "RecordWriter.h"
#include "RecordsError.h"

#include <QDateTime>
#include <QThread>
#include <QTimer>

// Moves waiting records from the local database to the server in batches and answers reads over
// the same two connections. deliver(), retryNow() and the timer all lead to deliverWaiting(),
// which opens what it needs and loops until nothing waits. An error there drops both connections
// and arms the timer. The shared waiting count goes down as records are delivered or refused.
// finish() comes last, as it ends the thread's event loop.
RecordCourier::RecordCourier(Settings settings, std::shared_ptr<RecordCounts> counts)
    : m_settings(std::move(settings))
    , m_counts(std::move(counts))
    , m_retry(new QTimer(this))
    , m_retryMs(m_settings.firstRetryMs)
{
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &RecordCourier::deliverWaiting);
}

// Defined here because the unique_ptr members need the complete connection and writer types to
// delete them.
RecordCourier::~RecordCourier() = default;

// If the schema step throws, m_server is already open but has no writer. Callers must therefore
// use closeServer() on failure, or the next call would return early without one.
void RecordCourier::openServer()
{
    if (m_server && m_server->isOpen())
        return;
    m_server = std::make_unique<RecordConnection>(m_settings.server);
    m_server->open();
    RecordSchema().ensure(*m_server);
    m_serverWriter = std::make_unique<RecordWriter>(*m_server);
}

void RecordCourier::openLocal()
{
    if (m_local && m_local->isOpen())
        return;
    m_local = std::make_unique<RecordConnection>(RecordsUrl::sqlite(m_settings.localPath));
    m_local->open();
}

void RecordCourier::closeServer()
{
    m_serverWriter.reset();
    m_server.reset();
}

void RecordCourier::deliver()
{
    if (!m_retry->isActive())
        deliverWaiting();
}

void RecordCourier::retryNow()
{
    m_retry->stop();
    m_retryMs = m_settings.firstRetryMs;
    deliverWaiting();
}

void RecordCourier::deliverWaiting()
{
    if (!m_settings.server.isServer() || !m_settings.server.isValid())
        return;
    try {
        openLocal();
        RecordSpool spool(*m_local);
        // The count alone is not enough: records left by an earlier run may be in the file without
        // being counted, so the file is asked before giving up.
        if (m_counts->waiting.load() <= 0 && spool.waitingCount() == 0)
            return;
        openServer();
        // With 250 records waiting and batches of 100, the rounds take 100, 100 and 50, and an
        // empty fourth read ends the loop. This relies on marked rows no longer being returned by
        // waiting().
        for (;;) {
            const QList<RecordQuery::Row> rows = spool.waiting(m_settings.batchSize);
            if (rows.isEmpty())
                break;
            QList<qint64> delivered;
            std::optional<RecordQuery::Row> refused;
            QString refusal;
            m_server->begin();
            for (const RecordQuery::Row &row : rows) {
                try {
                    m_serverWriter->insert(row.record);
                    delivered << row.seq;
                } catch (const RecordsError &e) {
                    m_server->rollback();
                    // A server that still answers refused this record
                    // itself; anything else is a lost connection.
                    if (!m_server->isAlive())
                        throw;
                    refused = row;
                    refusal = e.message();
                    break;
                }
            }
            // The rollback also undid the rows inserted before the refused one. If the third of
            // five is refused, it alone is marked, and the next round sends the other four again.
            if (refused) {
                spool.markRefused(refused->seq, refusal);
                m_counts->waiting.fetch_sub(1);
                emit changed();
                emit failed(QStringLiteral("The server refused the %1 record %2 of sensor %3, which is kept only on "
                                           "this station: %4")
                                .arg(refused->record.kindTitle().toLower(),
                                     refused->record.id.toString(QUuid::WithoutBraces), refused->record.sensor.SensorId,
                                     refusal));
                continue;
            }
            // The commit comes before the local mark. A failure between them means sending again,
            // while the reverse order could mark records the server never got.
            m_server->commit();
            spool.markDelivered(delivered, QDateTime::currentMSecsSinceEpoch());
            m_counts->waiting.fetch_sub(int(delivered.size()));
            emit changed();
        }
        m_retryMs = m_settings.firstRetryMs;
        if (!m_problem.isEmpty()) {
            m_problem.clear();
            emit deliveryProblem(QString());
        }
    } catch (const RecordsError &e) {
        // The error may come from either database, so both connections are dropped and the next
        // attempt starts afresh.
        closeServer();
        m_local.reset();
        retryLater(e.message());
    }
}

// Signals a problem only when its text changes, so repeated failures stay quiet. The timer starts
// before the wait is doubled: 2000 ms first, then 4000, 8000 and 16000, and 32000 is cut to 30000.
void RecordCourier::retryLater(const QString &problem)
{
    if (problem != m_problem) {
        m_problem = problem;
        emit deliveryProblem(problem);
    }
    m_retry->start(m_retryMs);
    m_retryMs = std::min(m_retryMs * 2, m_settings.lastRetryMs);
}

// A read tries the server even while a delivery retry is timed, and its failure leaves the
// back-off as it was. A note goes with local records only if a server was tried and failed.
void RecordCourier::read(quint64 ticket, const RecordFilter &filter)
{
    QString note;
    if (m_settings.server.isServer() && m_settings.server.isValid()) {
        try {
            openServer();
            emit recordsRead(ticket, RecordQuery(*m_server).records(filter), QString());
            return;
        } catch (const RecordsError &e) {
            closeServer();
            note = QStringLiteral("The server's records cannot be read (%1); these are the records kept on this station.")
                       .arg(e.message());
        }
    }
    try {
        openLocal();
        emit recordsRead(ticket, RecordQuery(*m_local).records(filter), note);
    } catch (const RecordsError &e) {
        m_local.reset();
        emit readFailed(ticket, e.message());
    }
}

void RecordCourier::finish()
{
    m_retry->stop();
    // Closed before the thread ends, since a database connection belongs to the thread that made
    // it.
    closeServer();
    m_local.reset();
    QThread::currentThread()->quit();
}
