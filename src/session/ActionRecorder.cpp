// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionRecorder.h"

#include "SessionModel.h"
#include "Wakeup.h"

#include <QDeadlineTimer>
#include <QTimer>

namespace {

enum WakeReason { Changed = 1, DeadlineReached };

} // namespace

ActionRecorder::ActionRecorder(SessionModel &model, QObject *parent)
    : QObject(parent)
{
    follow(model);
}

void ActionRecorder::follow(SessionModel &model)
{
    connect(&model, &SessionModel::actionReported, this, &ActionRecorder::keep);
}

ActionRecorder::~ActionRecorder() = default;

RecordStore &ActionRecorder::store()
{
    if (!m_store) {
        m_store = std::make_unique<RecordStore>(RecordStore::Config::fromSettings());
        connect(m_store.get(), &RecordStore::pendingChanged, this, [this](int count) {
            m_pending = count;
            emit pendingChanged(count);
        });
        connect(m_store.get(), &RecordStore::failed, this, &ActionRecorder::failed);
        connect(m_store.get(), &RecordStore::keptAside, this, &ActionRecorder::keptAside);
        connect(m_store.get(), &RecordStore::deliveryProblem, this,
                [this](const QString &message) { m_deliveryProblem = message; });
    }
    return *m_store;
}

void ActionRecorder::keep(const ActionRecord &record)
{
    store().submit(record);
}

QCoro::Task<ActionRecorder::Closing> ActionRecorder::close(std::chrono::milliseconds wait)
{
    Closing closing;
    if (!m_store)
        co_return closing;
    const QDeadlineTimer deadline(wait);
    // Only a server is waited for: the local copy is written by the close
    // itself. Delivered, or the server has said that it cannot be reached:
    // waiting longer would only hold the caller up, the local copy keeps them.
    const bool server = m_store->config().url.isValid() && m_store->config().url.isServer();
    while (server && m_store->pending() > 0 && m_deliveryProblem.isEmpty() && !deadline.hasExpired()) {
        Wakeup wake;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &timer, [&wake] { wake.wakeLater(DeadlineReached); });
        connect(m_store.get(), &RecordStore::pendingChanged, &timer, [&wake] { wake.wakeLater(Changed); });
        connect(m_store.get(), &RecordStore::deliveryProblem, &timer, [&wake] { wake.wakeLater(Changed); });
        timer.start(int(deadline.remainingTime()));
        co_await wake;
    }
    // What is not yet in the local copy is written there, within the bound
    // the application keeps at its exit.
    closing.allKept = m_store->shutDown();
    closing.waiting = m_store->pending();
    closing.deliveryProblem = m_deliveryProblem;
    co_return closing;
}
