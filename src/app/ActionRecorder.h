// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QObject>
#include <QString>

#include <memory>

class RecordStore;
class SessionModel;

/// Keeps a record of every action the activities report: each goes to the
/// records store, which writes it off the window's thread and delivers it
/// to a line's server when one is configured. The store is opened with the
/// first record, so a session that does nothing writes nothing.
class ActionRecorder : public QObject
{
    Q_OBJECT

public:
    explicit ActionRecorder(SessionModel &model, QObject *parent = nullptr);
    ~ActionRecorder() override;

    /// The store, opened now if it was not yet.
    RecordStore &store();
    /// The store when a record or a read has opened it; null before.
    RecordStore *openedStore() const { return m_store.get(); }
    /// How many records wait for the server.
    int pending() const { return m_pending; }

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
};
