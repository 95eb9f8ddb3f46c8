// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "RecordStore.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class SessionModel;

/// Keeps a record of every action the activities report: each goes to the
/// records store, which writes it off the caller's thread and delivers it
/// to a line's server when one is configured. The store is opened with the
/// first record, so a session that does nothing writes nothing. The
/// application and the console program keep their records through it alike.
class ActionRecorder : public QObject
{
    Q_OBJECT

public:
    /// What closing the records left behind.
    struct Closing {
        /// Records in the local copy that still wait for the server; the
        /// next run that reaches it delivers them.
        int waiting = 0;
        /// False when records were lost: not written even to the local copy.
        bool allKept = true;
        /// Why the server could not be reached, when it could not.
        QString deliveryProblem;
    };

    explicit ActionRecorder(SessionModel &model, QObject *parent = nullptr);
    ~ActionRecorder() override;

    /// Keeps the records of another session's model too, in the same store
    /// (several ports at once).
    void follow(SessionModel &model);

    /// The store, opened now if it was not yet.
    RecordStore &store();
    /// The store when a record or a read has opened it; null before.
    RecordStore *openedStore() const { return m_store.get(); }
    /// Whether a record has been kept, so that there is a store to close.
    bool hasStore() const { return m_store != nullptr; }
    /// How many records wait for the server.
    int pending() const { return m_pending; }

    /// Waits at most wait for every record to reach the server, when there
    /// is one, then closes the store as the application does at its exit,
    /// which writes what is left into the local copy. A server that cannot
    /// be reached is not waited for. Nothing to wait for when no record was
    /// made.
    QCoro::Task<Closing> close(std::chrono::milliseconds wait = RecordStore::DefaultShutdownWait);

signals:
    void pendingChanged(int count);
    /// A record could not be kept or delivered: the user must know.
    void failed(const QString &message);
    /// A records file that was not a database was kept aside.
    void keptAside(const QString &message);

private:
    void keep(const ActionRecord &record);

    std::unique_ptr<RecordStore> m_store;
    int m_pending = 0;
    QString m_deliveryProblem;
};
