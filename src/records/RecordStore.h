// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "RecordOrigin.h"
#include "RecordSource.h"
#include "RecordsUrl.h"

#include <QString>

#include <chrono>
#include <memory>

class QThread;
class RecordCourier;
class RecordKeeper;
struct RecordCounts;
struct RecordLeftovers;

/// The application's production records. submit() returns at once; every
/// record is first written to the local SQLite copy (durable), on a thread
/// of its own, and when a server is configured, delivered to it in order,
/// exactly once, on another; while the server cannot be reached the
/// records wait in the local copy and are delivered when it is back, also
/// after a restart. A record is never dropped silently: what cannot be
/// written is reported with failed(), and what is still unwritten at the
/// end is handed to the owner (close()) or reported. A local file that is
/// not a database is kept aside and a new one started (keptAside()).
class RecordStore : public RecordSource
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultShutdownWait{5000};

    struct Config {
        /// Where the records go; when it is not valid the records are kept
        /// in localPath and the error is reported.
        RecordsUrl url;
        /// The local copy: the store itself for a SQLite URL, the spool in
        /// front of the server otherwise.
        QString localPath;
        RecordOrigin origin;
        std::chrono::milliseconds firstRetry{2000};
        std::chrono::milliseconds lastRetry{30000};
        /// Records delivered in one server transaction.
        int batchSize = 100;

        /// Records/Url or VERROLINK_RECORDS, the default local copy, the
        /// station's origin.
        static Config fromSettings();
        /// url with its local copy: its own file, or the default for a server.
        static Config forUrl(const RecordsUrl &url);
    };

    explicit RecordStore(QObject *parent = nullptr);
    explicit RecordStore(Config config, QObject *parent = nullptr);
    /// shutDown() with the default wait.
    ~RecordStore() override;

    /// Takes the record; it is stamped with the station, the operator and
    /// the version where it carries none. Costs the caller microseconds.
    void submit(ActionRecord record);

    /// Records not yet where they belong: not yet written locally, or
    /// waiting for the server.
    int pending() const;
    const Config &config() const { return m_config; }
    /// "sqlite:PATH", or the server and its local copy.
    QString description() const;

    /// What the store could not keep by its end.
    struct Unkept {
        QList<ActionRecord> records;
        /// Why: the last failure of the local file.
        QString problem;
    };

    /// Writes every submitted record locally and stops both threads,
    /// waiting at most wait. The records that could not be kept (a
    /// read-only folder, a full disk) are handed back, no longer the
    /// store's: the caller keeps them elsewhere or lets them go. Once
    /// closed, a second call hands back nothing.
    Unkept close(std::chrono::milliseconds wait = DefaultShutdownWait);
    /// close(), with the records that could not be kept reported with
    /// failed() and on standard error. True when every record was kept.
    bool shutDown(std::chrono::milliseconds wait = DefaultShutdownWait);

    /// A line on standard error, after the program's name.
    static void tellConsole(const QString &message);

    /// Tries the server at once instead of at the next retry.
    void retryNow();

signals:
    void pendingChanged(int count);
    void failed(const QString &message);
    /// The local file was not a database and was kept aside; a new one
    /// took its place and nothing was lost. Also on standard error.
    void keptAside(const QString &message);
    /// Why records cannot be delivered to the server; empty once they can.
    void deliveryProblem(const QString &message);

protected:
    void startRead(quint64 ticket, const RecordFilter &filter) override;

private:
    void updatePending();

    Config m_config;
    std::shared_ptr<RecordCounts> m_counts;
    std::shared_ptr<RecordLeftovers> m_leftovers;
    QThread *m_keeperThread = nullptr;
    QThread *m_courierThread = nullptr;
    RecordKeeper *m_keeper = nullptr;
    RecordCourier *m_courier = nullptr;
    int m_announced = 0;
    bool m_shutDown = false;
    bool m_allKept = true;
};
