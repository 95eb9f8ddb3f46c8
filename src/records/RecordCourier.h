// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "RecordFilter.h"
#include "RecordsUrl.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QTimer;
class RecordConnection;
class RecordWriter;
struct RecordCounts;

/// Delivers the records waiting in the local copy to the server, oldest
/// first, and answers reads, on a thread of its own so that neither the
/// user nor the local writes wait for the network. Each batch goes to the
/// server in one transaction and is marked delivered locally afterwards;
/// a batch sent again after a failure in between is ignored by the server
/// (the id is unique), so every record arrives exactly once. While the
/// server cannot be reached, delivery is tried again after 2 s, then
/// twice as long each time, up to 30 s.
class RecordCourier : public QObject
{
    Q_OBJECT

public:
    struct Settings {
        /// The server; a SQLite URL when there is none (nothing to deliver).
        RecordsUrl server;
        QString localPath;
        int firstRetryMs = 2000;
        int lastRetryMs = 30000;
        int batchSize = 100;
    };

    RecordCourier(Settings settings, std::shared_ptr<RecordCounts> counts);
    ~RecordCourier() override;

    /// Delivers what waits, unless a retry is already timed.
    void deliver();
    /// Delivers at once, whatever the back-off.
    void retryNow();
    /// The records that match: from the server when there is one, else,
    /// or when its records cannot be read, from the local copy.
    void read(quint64 ticket, const RecordFilter &filter);
    /// Closes the connections and ends the thread.
    void finish();

signals:
    void changed();
    /// Why delivery failed; empty once it works again.
    void deliveryProblem(const QString &message);
    /// A record the server refused: it stays only in the local copy.
    void failed(const QString &message);
    void recordsRead(quint64 ticket, const QList<ActionRecord> &records, const QString &note);
    void readFailed(quint64 ticket, const QString &message);

private:
    void deliverWaiting();
    void openServer();
    void openLocal();
    void closeServer();
    void retryLater(const QString &problem);

    Settings m_settings;
    std::shared_ptr<RecordCounts> m_counts;
    std::unique_ptr<RecordConnection> m_local;
    std::unique_ptr<RecordConnection> m_server;
    std::unique_ptr<RecordWriter> m_serverWriter;
    QTimer *m_retry = nullptr;
    int m_retryMs = 0;
    QString m_problem;
};
