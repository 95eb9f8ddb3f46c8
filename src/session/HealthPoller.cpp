// SPDX-License-Identifier: GPL-3.0-or-later
#include "HealthPoller.h"

#include "BusyIndicator.h"
#include "ColorValue.h"
#include "HandlerGuard.h"
#include "HealthPage.h"
#include "HealthRules.h"
#include "PromptService.h"
#include "ReadoutLabel.h"
#include "RecordFactory.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"
#include "CommandReplies.h"
#include "LinkOwner.h"
#include "Tpgraph.h"

#include <QCheckBox>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

HealthPoller::HealthPoller(Session &session, HealthPage &page, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
{
    PromptService &prompts = m_session.prompts;
    connect(m_page.BtnPause(), &QPushButton::clicked, this,
            [this, &prompts] { runGuarded(prompts, [this] { BtnPauseClick(); }); });
    connect(m_page.BtnEnviro(), &QPushButton::clicked, this,
            [this, &prompts] { runGuarded(prompts, [this] { BtnEnviroClick(); }); });
}

void HealthPoller::BtnPauseClick()
{
    m_strengthPaused = !m_strengthPaused;
    m_page.BtnPause()->setText(m_strengthPaused ? QStringLiteral("Start") : QStringLiteral("Pause"));
}

void HealthPoller::BtnEnviroClick()
{
    m_enviroRequested = true;
}

QCoro::Task<> HealthPoller::HealthPoll()
{
    SessionModel &model = m_session.model;
    const ActivityScope activity = m_session.owner.begin(ActivityKind::LivePoll, QStringLiteral("Health poll"));
    if (!activity)
        co_return;
    const StopToken stop = activity.stop();
    m_page.StrengthGraph()->Reset();
    m_running = true;
    const auto stopped = qScopeGuard([this] { m_running = false; });
    while (model.isActive(Page::HealthCheck) && !stop.stopRequested()) {
        // Between two passes the user's actions have the link.
        if (!co_await activity.acquire())
            break;
        if (!model.isActive(Page::HealthCheck))
            break;
        bool timedOut = false;
        const bool arrived = co_await poll(timedOut, stop);
        if (stop.cancelled())
            co_return;
        m_page.CbSensorFault()->setChecked(timedOut);
        if (timedOut)
            m_page.EdTemp()->clear();
        if (arrived) {
            showReading();
            if (m_enviroRequested)
                co_await runEnvironmentalTest(stop);
        }
        activity.release();
        if (stop.cancelled())
            co_return;
    }
    if (!stop.cancelled())
        model.clearHistory();
}

QCoro::Task<bool> HealthPoller::poll(bool &timedOut, StopToken stop)
{
    ExchangeRequest request;
    request.command = "D";
    request.receiver = Receiver::CmdResponsePkt;
    request.guard = TransactGuard::AtLeastOneFree;
    const ExchangeResult reply = co_await m_session.link.exchange(request, stop);
    timedOut = reply.timedOut();
    if (!reply.arrived())
        co_return false;
    CommandReplies(m_session.model).liveReading(reply.text());
    co_return true;
}


void HealthPoller::showReading()
{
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

QCoro::Task<> HealthPoller::runEnvironmentalTest(StopToken stop)
{
    m_enviroRequested = false;
    m_noise.start();
    m_page.ReEnviro()->clear();
    m_page.TestProgress()->setMaximum(SampleCount);
    m_page.TestProgress()->setValue(0);
    co_await m_session.prompts.message(TestWarning, QStringLiteral("Warning"), PromptService::Buttons::Ok, stop);
    if (stop.cancelled()) {
        reportTest(ActionRecord::Outcome::Aborted, QStringLiteral("the window was closed"));
        co_return;
    }

    // Nothing else may reach the sensor between the test's polls.
    const QPointer<QWidget> window = m_page.window();
    m_page.BtnEnviro()->setEnabled(false);
    BusyScope busy(m_session.busy);
    window->setEnabled(false);
    const auto restore = qScopeGuard([this, window] {
        if (!window)
            return;
        window->setEnabled(true);
        m_page.BtnEnviro()->setEnabled(true);
    });

    bool lastArrived = false;
    for (int i = 0; i < SampleCount; ++i) {
        bool timedOut = false;
        lastArrived = co_await poll(timedOut, stop);
        if (stop.stopRequested())
            break;
        if (lastArrived) {
            m_noise.record(i, m_session.model.state().Live.Position);
            co_await paceFor(SampleDelay, stop);
            if (stop.cancelled())
                break;
            m_page.TestProgress()->setValue(m_page.TestProgress()->value() + 1);
        }
    }
    // Closing ends a test quietly: no result and no message.
    if (stop.stopRequested()) {
        reportTest(ActionRecord::Outcome::Aborted, QStringLiteral("the window was closed during the test"));
        co_return;
    }
    if (lastArrived) {
        m_page.ReEnviro()->appendPlainText(m_noise.resultLine());
        reportTest(ActionRecord::Outcome::Pass, {});
    } else {
        reportTest(ActionRecord::Outcome::Fail, QStringLiteral("Comms error."));
        co_await m_session.prompts.message(QStringLiteral("Comms error."), QStringLiteral("Error"),
                                           PromptService::Buttons::Ok, stop);
    }
}

void HealthPoller::reportTest(ActionRecord::Outcome outcome, const QString &reason)
{
    SessionModel &model = m_session.model;
    const LiveReading &live = model.state().Live;
    RecordFactory::EnvironmentalTest values;
    if (outcome == ActionRecord::Outcome::Pass) {
        values.noisePercent = m_noise.percentOfFullScale();
        values.result = m_noise.resultLine();
    }
    const QString temperature = HealthRules::temperatureText(live.TemperatureCode);
    if (!temperature.isEmpty())
        values.temperatureC = temperature.section(QLatin1Char(' '), 0, 0).toInt();
    if (HealthRules::sensorFault(live.CoilA, live.CoilB, live.Baseline))
        values.faults << QStringLiteral("Sensor fault");
    const Sensor &sensor = model.sensor();
    if (!HealthRules::activatorInRange(live.Position, live.SignalSum, sensor.ActivatorRangeMin(),
                                       sensor.ActivatorRangeMax()))
        values.faults << QStringLiteral("Activator not in range");
    model.reportAction(RecordFactory::environmentalTest(model.recordedSensor(), values, outcome, reason));
}
