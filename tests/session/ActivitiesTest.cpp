// SPDX-License-Identifier: GPL-3.0-or-later
// The session's activities on their own, with no window: what each sends
// and what it publishes through the model.
#include "Await.h"
#include "AutoSetupPoller.h"
#include "Detection.h"
#include "GraphRun.h"
#include "HealthPoller.h"
#include "OffsetCalibrationRun.h"
#include "SessionHarness.h"
#include "TerminalCommands.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the session's long-lived activities against a simulated sensor and checks the lines they
// send and the signals the model emits. Each test builds one activity on the shared session,
// attaches signal spies before starting it, and lets the event loop turn until the expected passes
// have arrived. Polling activities are stopped through stop() or a change of page, and the test
// then waits for them to finish, since they are locals that go away when the test returns.
// One-shot activities are simply awaited.
class ActivitiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The activities need an identified sensor. The connection check is then stopped and the
        // received lines cleared, in that order, so that what a test later finds in h.received()
        // comes from its own activity.
        ASSERT_TRUE(await(m_detection.InterrogateSensor(false)));
        h.check.stop();
        h.port->clearReceivedLines();
    }

    /// Starts an activity's coroutine and keeps it until it ends.
    void start(QCoro::Task<> task) { m_running.emplace(std::move(task)); }

    // The harness is declared first because m_detection is built from its session; members are
    // destroyed in reverse order, so the session outlives both of the others.
    SessionHarness h;
    Detection m_detection{h.session};
    std::optional<QCoro::Task<>> m_running;
};

TEST_F(ActivitiesTest, TheGraphRunPublishesEachPassAndStopEndsItAfterTheSwitchReading)
{
    GraphRun run(h.session);
    QSignalSpy readings(&h.model, &SessionModel::graphReadingTaken);
    QSignalSpy began(&h.model, &SessionModel::graphRunBegan);
    QSignalSpy ended(&h.model, &SessionModel::graphRunEnded);
    h.model.setActivePage(Page::GraphDisplay);
    start(run.BtnStartGraphClick());
    ASSERT_TRUE(QTest::qWaitFor([&] { return readings.count() >= 3; }, 5000));
    // Stopping is a request: the run may be in the middle of a pass, so the test waits for
    // isRunning() to drop before it looks at the lines.
    run.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run.isRunning(); }, 3000));

    EXPECT_EQ(began.count(), 1);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(ended.at(0).at(0).toBool()) << "not a closing";
    const QStringList lines = h.received();
    ASSERT_FALSE(lines.isEmpty());
    // One pass sends an empty line and then "P", so even indexes must be empty and odd ones "P".
    // An even total shows that stopping did not cut a pass between its two requests.
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines.at(i), i % 2 == 0 ? QString() : QStringLiteral("P")) << "line " << i;
    EXPECT_EQ(lines.size() % 2, 0) << "the last pass was completed";
}

TEST_F(ActivitiesTest, TheHealthCheckPollPublishesEachPassAndEndsWithItsPage)
{
    HealthPoller poller(h.session);
    QSignalSpy passes(&h.model, &SessionModel::livePassEnded);
    QSignalSpy readings(&h.model, &SessionModel::liveReadingChanged);
    ASSERT_TRUE(h.model.healthCheckAvailable());
    h.model.setActivePage(Page::HealthCheck);
    start(poller.HealthPoll());
    ASSERT_TRUE(QTest::qWaitFor([&] { return passes.count() >= 3; }, 5000));
    // Leaving the page is the only thing that ends this poll here; no stop call is made.
    h.model.setActivePage(Page::ManualSetup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !poller.isRunning(); }, 3000));

    const LivePass pass = passes.at(0).at(0).value<LivePass>();
    EXPECT_EQ(pass.page, Page::HealthCheck);
    EXPECT_TRUE(pass.arrived);
    EXPECT_FALSE(pass.timedOut);
    EXPECT_GE(readings.count(), 1) << "the readings reach the model";
    // Comparing the count of "D" with the total number of lines shows that the poll sent nothing
    // else.
    EXPECT_EQ(h.received().count(QStringLiteral("D")), h.received().size());
}

TEST_F(ActivitiesTest, TheAutoSetupPollFollowsTheActivatorAndGivesTheCheckBackAtTheEnd)
{
    AutoSetupPoller poller(h.session);
    h.model.setActivePage(Page::AutoSetup);
    start(poller.AutoSetupPoll());
    // The two targets lie 2000 counts apart, far beyond the tolerance of 100, so a reading left
    // over from the first position cannot satisfy the second.
    for (const int position : {-1000, 1000}) {
        h.port->sensor().activator().setPosition(position);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return qAbs(h.model.state().Live.Position - position) < 100; }, 5000))
            << "the reading near " << position << " reaches the model, now " << h.model.state().Live.Position;
    }
    EXPECT_FALSE(h.check.isActive()) << "no connection check while the poll runs";
    h.model.setActivePage(Page::GraphDisplay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !poller.isRunning(); }, 3000));
    // SetUp had stopped the check, so finding it active here means it was started again after
    // that, not merely left alone.
    EXPECT_TRUE(h.check.isActive());
}

TEST_F(ActivitiesTest, ATerminalCommandRunsAsAUserActionAndAPiggyNameReachesTheModel)
{
    TerminalCommands terminal(h.session, m_detection);
    QSignalSpy running(&h.model, &SessionModel::terminalCommandRunningChanged);
    QSignalSpy named(&h.model, &SessionModel::sensorIdChanged);
    QSignalSpy replies(&h.model, &SessionModel::terminalReplyAppended);
    await(terminal.sendEntry(QStringLiteral("V")));
    // Two changes, true and then false, bracket the command, so the running state is released
    // again once the entry has been sent.
    ASSERT_EQ(running.count(), 2);
    EXPECT_TRUE(running.at(0).at(0).toBool());
    EXPECT_FALSE(running.at(1).at(0).toBool());
    ASSERT_EQ(replies.count(), 1);
    EXPECT_EQ(replies.at(0).at(0).toString(), QStringLiteral("2410,0204,02AAB,123456"));

    // Only the part after the slash becomes the sensor's ID. It must arrive both in the signal and
    // in the model's stored state.
    await(terminal.sendEntry(QStringLiteral("Piggy/ABC123")));
    ASSERT_EQ(named.count(), 1);
    EXPECT_EQ(named.at(0).at(0).toString(), QStringLiteral("ABC123"));
    EXPECT_EQ(h.model.state().Identity.SensorId, QStringLiteral("ABC123"));
}

TEST_F(ActivitiesTest, TheProductionCalibrationWritesItsFactorAndReportsItsFigures)
{
    OffsetCalibrationRun calibration(h.session);
    QSignalSpy report(&h.model, &SessionModel::productionReportAppended);
    // Awaiting the run returns only after the calibration has ended, so the spy and the received
    // lines are complete when they are checked below.
    const OffsetCalibrationRun::Result result = await(calibration.run());
    EXPECT_EQ(result.ending, OffsetCalibrationRun::Ending::Written) << result.reason.toStdString();
    ASSERT_TRUE(result.factor.has_value());
    ASSERT_TRUE(result.averageError.has_value());
    ASSERT_FALSE(result.report.isEmpty());
    EXPECT_EQ(result.report.first(), QStringLiteral("Raw data"));
    // The report is published one line per signal, so the number of signals must equal the number
    // of lines in the returned list.
    EXPECT_EQ(report.count(), result.report.size()) << "every line reached the model";
    const QStringList lines = h.received();
    ASSERT_FALSE(lines.isEmpty());
    // The order on the wire matters: the "Qwong#1910" line must precede everything else the
    // calibration sends, and a "Piggy#" line must close it.
    EXPECT_EQ(lines.first(), QStringLiteral("Qwong#1910"));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Piggy#"))) << lines.last().toStdString();
}

} // namespace
