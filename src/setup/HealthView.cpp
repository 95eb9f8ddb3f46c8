// SPDX-License-Identifier: GPL-3.0-or-later
#include "HealthView.h"

#include "ColorValue.h"
#include "HandlerGuard.h"
#include "HealthPage.h"
#include "HealthPoller.h"
#include "HealthRules.h"
#include "LivePass.h"
#include "ReadoutLabel.h"
#include "Session.h"
#include "SessionModel.h"
#include "Tpgraph.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

// Shows the Health Check page from signals of the session model instead of polling itself. The
// poller is needed only to receive the environmental test request; the start of a poll, the end of
// each pass and the progress of a test come back through the model. A finished pass first shows
// its timeout state and then, if a reply arrived, the reading held in the model's state. Whether
// the graph is paused is kept here, so it affects the display and not the poll.
HealthView::HealthView(Session &session, HealthPoller &poller, HealthPage &page, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
{
    connect(m_page.BtnPause(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts, [this] { BtnPauseClick(); }); });
    // The poller is captured by reference and must live as long as this connection, which ends
    // with the view.
    connect(m_page.BtnEnviro(), &QPushButton::clicked, this,
            [this, &poller] { runGuarded(m_session.prompts, [&poller] { poller.BtnEnviroClick(); }); });
    connectModel();
}

void HealthView::connectModel()
{
    const SessionModel &model = m_session.model;
    // The signal names the page being polled, so a poll for another page must not wipe this graph.
    connect(&model, &SessionModel::livePollBegan, this, [this](Page page) {
        if (page == Page::HealthCheck)
            m_page.StrengthGraph()->Reset();
    });
    connect(&model, &SessionModel::livePassEnded, this, [this](const LivePass &pass) {
        if (pass.page == Page::HealthCheck)
            passEnded(pass);
    });
    connect(&model, &SessionModel::environmentalTestBegan, this, [this](int samples) {
        m_page.ReEnviro()->clear();
        m_page.TestProgress()->setMaximum(samples);
        // Back to 0 because each counted sample adds one to the shown value. Starting from a full
        // 100, the next step would be 101, which QProgressBar ignores as out of range.
        m_page.TestProgress()->setValue(0);
    });
    connect(&model, &SessionModel::environmentalTestSampling, this, &HealthView::setSampling);
    connect(&model, &SessionModel::environmentalSampleCounted, this,
            [this] { m_page.TestProgress()->setValue(m_page.TestProgress()->value() + 1); });
    // Connected straight to the text box, so this connection ends with that widget or the model,
    // not with the view.
    connect(&model, &SessionModel::environmentalResultShown, m_page.ReEnviro(), &QPlainTextEdit::appendPlainText);
}

void HealthView::BtnPauseClick()
{
    // Readings that come while paused are not stored, so the graph resumes with the next one. A
    // new poll resets the graph but leaves the pause in force.
    m_strengthPaused = !m_strengthPaused;
    m_page.BtnPause()->setText(m_strengthPaused ? QStringLiteral("Start") : QStringLiteral("Pause"));
}

void HealthView::passEnded(const LivePass &pass)
{
    // Must come before showReading, whose own fault result is to win when a reply arrived.
    m_page.CbSensorFault()->setChecked(pass.timedOut);
    if (pass.timedOut)
        m_page.EdTemp()->clear();
    if (pass.arrived)
        showReading();
}

void HealthView::showReading()
{
    // Read at the time of the signal, so the model must already hold the new reading when it
    // reports the pass as ended.
    const SensorState &state = m_session.model.state();
    const LiveReading &live = state.Live;
    if (!m_strengthPaused) {
        Tpgraph *graph = m_page.StrengthGraph();
        graph->DataPoint(ColorValue::Blue, live.Strength);
        graph->Update();
        m_page.ActPer()->showValue(HealthRules::strengthPercentText(live.Strength));
    }
    m_page.CbSensorFault()->setChecked(HealthRules::sensorFault(live.CoilA, live.CoilB, live.Baseline));
    const Sensor &sensor = state.sensor();
    m_page.CbActOut()->setChecked(HealthRules::activatorInRange(live.Position, live.SignalSum,
                                                                sensor.ActivatorRangeMin(),
                                                                sensor.ActivatorRangeMax()));
    const QString temperature = HealthRules::temperatureText(live.TemperatureCode);
    // The texts change far less often than readings come: an unchanged text
    // costs no layout and no repaint.
    if (m_page.EdTemp()->text() != temperature)
        m_page.EdTemp()->setText(temperature);
}

void HealthView::setSampling(bool sampling)
{
    // Blocks the whole top-level window during sampling, so a call with true needs a later one
    // with false. The button carries its own disabled state and has to be switched back as well.
    if (QWidget *window = m_page.window())
        window->setEnabled(!sampling);
    m_page.BtnEnviro()->setEnabled(!sampling);
}
