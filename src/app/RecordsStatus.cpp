// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordsStatus.h"

#include "ActionRecorder.h"
#include "HandlerGuard.h"
#include "NumberFormat.h"
#include "RecordsPrompts.h"
#include "RecordStore.h"
#include "SensorSession.h"
#include "StatisticsReader.h"
#include "TFrmHistory.h"

#include <QAction>
#include <QLabel>

// Joins a window's session to its records: it creates the recorder and the prompts, counts waiting
// records in the label and opens the history window. Each pendingChanged reaches showWaiting,
// which shows the label only through the single-shot m_delay.
RecordsStatus::RecordsStatus(SensorSession &session, QLabel &label, QAction &sensorHistory,
                             std::function<FileDialogs &()> dialogs, QWidget &window)
    : QObject(&window)
    , m_session(session)
    , m_label(label)
    , m_window(window)
    , m_recorder(new ActionRecorder(session.model(), this))
    , m_prompts(new RecordsPrompts(*m_recorder, session.prompts(), std::move(dialogs), this))
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(RecordsWaitingDelay);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        // Shown before showWaiting runs, which would otherwise find the label hidden and start the
        // delay again.
        m_label.show();
        showWaiting(m_count);
    });
    connect(m_recorder, &ActionRecorder::pendingChanged, this, &RecordsStatus::showWaiting);
    connect(&sensorHistory, &QAction::triggered, this,
            [this] { runGuarded(m_session.prompts(), [this] { SensorHistoryClick(); }); });
}

RecordsStatus::~RecordsStatus()
{
    // The records on their way to the disk go first.
    delete m_prompts;
    // Goes after m_prompts, which holds a reference to it.
    delete m_recorder;
}

QCoro::Task<> RecordsStatus::closeRecords()
{
    co_await m_prompts->closeRecords();
}

void RecordsStatus::showWaiting(int count)
{
    m_count = count;
    if (count == 0) {
        m_delay.stop();
        m_label.hide();
        return;
    }
    m_label.setText(NumberFormat::counted(count, u"record waiting", u"records waiting"));
    // A running delay is not restarted: with new counts every 200 ms the label still appears 1000
    // ms after the first.
    if (m_label.isHidden() && !m_delay.isActive())
        m_delay.start();
}

void RecordsStatus::SensorHistoryClick()
{
    RecordStore &store = m_recorder->store();
    auto *history = new TFrmHistory(store, m_session.model().recordedSensor().SensorId, &m_window);
    history->setSourceDescription(store.description());
    history->setStatistics(StatisticsReader::forStore(store.config()), m_savePicture);
    // The window deletes itself once closed, so no pointer to it is kept.
    history->setAttribute(Qt::WA_DeleteOnClose);
    history->open();
}
