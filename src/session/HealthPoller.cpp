// SPDX-License-Identifier: GPL-3.0-or-later
#include "HealthPoller.h"

#include "BusyIndicator.h"
#include "CommandReplies.h"
#include "HealthRules.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "RecordFactory.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"

#include <QScopeGuard>

// Polls the sensor with "D" while the Health Check page is active and, on request, runs a noise
// test of 100 polls inside the same loop. The loop releases the link after a pass so that waiting
// user actions get their turn. A test runs before that release and keeps the link until it ends.
// Its samples are read back from the model.
HealthPoller::HealthPoller(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
}

// Sets a flag that the loop looks at after a pass whose reply arrived, so a timed-out pass leaves
// the request pending.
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
    model.beginLivePoll(Page::HealthCheck);
    m_running = true;
    // Clears the flag on every way out, including an exception from the link.
    const auto stopped = qScopeGuard([this] { m_running = false; });
    while (model.isActive(Page::HealthCheck) && !stop.stopRequested()) {
        // Between two passes the user's actions have the link.
        if (!co_await activity.acquire())
            break;
        // The user may have left the page while the loop waited for the link.
        if (!model.isActive(Page::HealthCheck))
            break;
        model.beginLivePass(Page::HealthCheck);
        const LivePass pass = co_await poll(stop);
        // A cancel skips endLivePass, whereas a plain stop request still publishes this pass and
        // then ends the loop at its condition.
        if (stop.cancelled())
            co_return;
        model.endLivePass(pass);
        if (pass.arrived && m_enviroRequested)
            co_await runEnvironmentalTest(stop);
        activity.release();
        if (stop.cancelled())
            co_return;
    }
    if (!stop.cancelled())
        model.clearHistory();
}

QCoro::Task<LivePass> HealthPoller::poll(StopToken stop)
{
    ExchangeRequest request;
    request.command = "D";
    request.receiver = Receiver::CmdResponsePkt;
    request.guard = TransactGuard::AtLeastOneFree;
    const ExchangeResult reply = co_await m_session.link.exchange(request, stop);
    LivePass pass;
    pass.page = Page::HealthCheck;
    pass.timedOut = reply.timedOut();
    pass.arrived = reply.arrived();
    if (pass.arrived)
        pass.newPosition = CommandReplies(m_session.model).liveReading(reply.text());
    co_return pass;
}

QCoro::Task<> HealthPoller::runEnvironmentalTest(StopToken stop)
{
    SessionModel &model = m_session.model;
    // Cleared first, so one request gives one test even when the warning is cancelled.
    m_enviroRequested = false;
    m_noise.start();
    model.beginEnvironmentalTest(SampleCount);
    co_await m_session.prompts.message(TestWarning, QStringLiteral("Warning"), PromptService::Buttons::Ok, stop);
    if (stop.cancelled()) {
        reportTest(ActionRecord::Outcome::Aborted, QStringLiteral("the window was closed"));
        co_return;
    }

    // Nothing else may reach the sensor between the test's polls.
    BusyScope busy(m_session.busy);
    model.setEnvironmentalTestSampling(true);
    const auto restore = qScopeGuard([&model] { model.setEnvironmentalTestSampling(false); });

    bool lastArrived = false;
    // An unanswered poll uses up its index without a sample, pause or count: if poll 7 times out,
    // nothing is recorded for 7 and the loop goes on to 8. With all 100 answered, the pauses alone
    // come to 100 x 100 ms, about 10 s.
    for (int i = 0; i < SampleCount; ++i) {
        lastArrived = (co_await poll(stop)).arrived;
        if (stop.stopRequested())
            break;
        if (lastArrived) {
            m_noise.record(i, model.state().Live.Position);
            co_await paceFor(SampleDelay, stop);
            if (stop.cancelled())
                break;
            model.countEnvironmentalSample();
        }
    }
    // Closing ends a test quietly: no result and no message.
    if (stop.stopRequested()) {
        reportTest(ActionRecord::Outcome::Aborted, QStringLiteral("the window was closed during the test"));
        co_return;
    }
    // The last poll decides between a result and a comms error; earlier time-outs just leave gaps.
    if (lastArrived) {
        model.showEnvironmentalResult(m_noise.resultLine());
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
    // A failed or aborted test may lack samples, so its noise figures stay out of the record.
    if (outcome == ActionRecord::Outcome::Pass) {
        values.noisePercent = m_noise.percentOfFullScale();
        values.result = m_noise.resultLine();
    }
    const QString temperature = HealthRules::temperatureText(live.TemperatureCode);
    // Takes the number before the first space, so a text like "23 C" would give 23; an empty text
    // leaves the field unset.
    if (!temperature.isEmpty())
        values.temperatureC = temperature.section(QLatin1Char(' '), 0, 0).toInt();
    if (HealthRules::sensorFault(live.CoilA, live.CoilB, live.Baseline))
        values.faults << QStringLiteral("Sensor fault");
    const Sensor &sensor = model.sensor();
    // Both faults are judged on the model's latest reading whatever the outcome, so a passed test
    // can still list them.
    if (!HealthRules::activatorInRange(live.Position, live.SignalSum, sensor.ActivatorRangeMin(),
                                       sensor.ActivatorRangeMax()))
        values.faults << QStringLiteral("Activator not in range");
    model.reportAction(RecordFactory::environmentalTest(model.recordedSensor(), values, outcome, reason));
}
