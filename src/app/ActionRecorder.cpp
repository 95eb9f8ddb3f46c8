// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionRecorder.h"

#include "RecordStore.h"
#include "SessionModel.h"

// Passes each action the session model reports to a store built on first use, and relays that
// store's signals to its own listeners.
ActionRecorder::ActionRecorder(SessionModel &model, QObject *parent)
    : QObject(parent)
{
    connect(&model, &SessionModel::actionReported, this, &ActionRecorder::keep);
}

ActionRecorder::~ActionRecorder() = default;

RecordStore &ActionRecorder::store()
{
    if (!m_store) {
        m_store = std::make_unique<RecordStore>(RecordStore::Config::fromSettings());
        // The count is saved before the signal goes out, so a slot that calls pending() reads the
        // new value.
        connect(m_store.get(), &RecordStore::pendingChanged, this, [this](int count) {
            m_pending = count;
            emit pendingChanged(count);
        });
        connect(m_store.get(), &RecordStore::failed, this, &ActionRecorder::failed);
        connect(m_store.get(), &RecordStore::keptAside, this, &ActionRecorder::keptAside);
    }
    return *m_store;
}

void ActionRecorder::keep(const ActionRecord &record)
{
    store().submit(record);
}
