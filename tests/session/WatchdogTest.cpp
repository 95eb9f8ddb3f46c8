// SPDX-License-Identifier: GPL-3.0-or-later
#include "Await.h"
#include "Detection.h"
#include "SessionHarness.h"
#include "Watchdog.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the watchdog's check against a simulated sensor that can be made silent, and looks at the
// lines sent, the prompts shown and the state of the model. A check sends a bare return and waits
// 500 ms, then tries once more if nothing came. Only after two silent probes does it show this
// message, leave write mode and detect the sensor again. Most tests call the timer's handler
// directly, so the connection check is stopped first. Another activity on the link keeps the check
// from starting or ends it early.
const QString LostMessage = QStringLiteral("Unable to communicate with sensor.  Check connection, then click Ok.");

/// A detected sensor in write mode, its connection check about to run.
class WatchdogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(await(m_detection.InterrogateSensor(false)));
        // The restore tests compare against the text kept here.
        m_harness.model.takeRestorePoint();
        m_harness.model.setWriteMode(true);
        // A check started by the timer would add probes of its own to the received lines.
        m_harness.check.stop();
        // Drops the lines that detection sent, so the tests see just what came after.
        m_harness.port->clearReceivedLines();
    }

    QStringList prompts() const
    {
        QStringList texts;
        for (const PromptService::Prompt &p : m_harness.prompts.history())
            texts << p.title + QStringLiteral(": ") + p.text;
        return texts;
    }

    // The order matters: the detection uses the harness's session and the watchdog uses both, so
    // they are built after it and destroyed before it.
    SessionHarness m_harness;
    Detection m_detection{m_harness.session};
    Watchdog m_watchdog{m_harness.session, m_detection};
};

struct ProbeCase {
    const char *label;
    /// The sensor answers nothing until this many probes went out (0: at
    /// once, 3: never).
    int answersFrom;
    // Compared only when the sensor is not lost; the lost case checks the first three lines by
    // itself.
    QStringList received;
    bool lost;
};

class WatchdogProbes : public WatchdogFixture, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(WatchdogProbes, TheMessageComesOnlyWhenBothProbesGoUnanswered)
{
    const ProbeCase &row = GetParam();
    SimFaults &faults = m_harness.port->sensor().faults();
    faults.silent = row.answersFrom > 0;
    // 250 ms falls inside the first window of 500 ms: the first probe has already gone unanswered,
    // and the second finds the sensor awake.
    if (row.answersFrom == 2) {
        // Silent for the first probe, answering the second.
        QTimer::singleShot(250, &m_watchdog, [&faults] { faults.silent = false; });
    }
    QElapsedTimer clock;
    clock.start();
    await(m_watchdog.CheckTimerTimer());

    QStringList received = m_harness.received();
    if (row.lost) {
        // The sensor stays silent, so the re-detection fails and says so too.
        EXPECT_EQ(prompts(), QStringList({QStringLiteral("Error: ") + LostMessage,
                                          QStringLiteral("Error: Interogation failed, check sensor connection.")}));
        EXPECT_FALSE(m_harness.model.writeMode()) << "write mode is left";
        // The re-detection asks who the sensor is, answered now or not.
        EXPECT_EQ(received.mid(0, 2), QStringList({"", ""}));
        // value() gives an empty string when there is no third line, so a missing "V" fails the
        // test instead of reading past the list.
        EXPECT_EQ(received.value(2), QStringLiteral("V"));
        EXPECT_GE(clock.elapsed(), 1000) << "two windows of 500 ms";
    } else {
        EXPECT_TRUE(prompts().isEmpty());
        EXPECT_TRUE(m_harness.model.writeMode());
        EXPECT_EQ(received, row.received);
        // An answer does not shorten the wait: one probe takes at least 500 ms, two take 1000 ms.
        EXPECT_GE(clock.elapsed(), 500 * row.received.size()) << "each probe waits its whole window";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, WatchdogProbes,
                         ::testing::Values(ProbeCase{"AnsweredAtOnce", 0, {""}, false},
                                           ProbeCase{"AnsweredAfterTheSecondProbe", 2, {"", ""}, false},
                                           ProbeCase{"NeverAnswered", 3, {}, true}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(WatchdogFixture, EachStartGivesOneCheckASecondLater)
{
    QElapsedTimer clock;
    clock.start();
    m_harness.check.start();
    // A coarse timer may fire a few percent early, which would break the lower limit of 1000 ms
    // below.
    EXPECT_EQ(m_harness.check.timer().timerType(), Qt::PreciseTimer);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_harness.received().isEmpty(); }, 3000));
    EXPECT_GE(clock.elapsed(), 1000);
    QTest::qWait(2500);
    EXPECT_EQ(m_harness.received(), QStringList({""})) << "no second check without a new start";
}

struct RestoreCase {
    const char *label;
    // An empty id leaves the sensor's own id in place, which stands for the same sensor coming
    // back.
    const char *replugId;
    bool newRestorePoint;
};

class WatchdogRestorePoint : public WatchdogFixture, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(WatchdogRestorePoint, OnlyAnotherSensorGetsARestorePointOfItsOwn)
{
    // A reference into the model, so it shows the state after the re-detection, while the text
    // below is a copy from before it.
    const SensorState &state = m_harness.model.state();
    const QString before = state.RestoreText;
    // The sensor goes silent; the one that answers the re-detection is the
    // same or another, with another configuration.
    m_harness.port->sensor().faults().silent = true;
    // Back between the second probe and the re-detection.
    QTimer::singleShot(800, &m_watchdog, [this] {
        SimSensor &sensor = m_harness.port->sensor();
        sensor.faults().silent = false;
        // Without a changed configuration, old and new restore text could be equal and the last
        // check would prove nothing.
        sensor.config().setParam(SimConfig::Range, 1234);
        if (qstrlen(GetParam().replugId) > 0)
            sensor.identity().sensorId = GetParam().replugId;
    });
    await(m_watchdog.CheckTimerTimer());
    ASSERT_NE(state.ConfigText, before) << "the re-detection read the new configuration";
    EXPECT_EQ(state.RestoreText != before, GetParam().newRestorePoint);
}

INSTANTIATE_TEST_SUITE_P(Sensors, WatchdogRestorePoint,
                         ::testing::Values(RestoreCase{"TheSameSensor", "", false},
                                           RestoreCase{"AnotherSensor", "654321", true}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(WatchdogFixture, NoCheckBesideAnotherActivity)
{
    // The scope needs a name: a temporary would end at once and leave the link free for the check.
    const ActivityScope poll = m_harness.owner.begin(ActivityKind::LivePoll, QStringLiteral("poll"));
    await(m_watchdog.CheckTimerTimer());
    EXPECT_TRUE(m_harness.received().isEmpty());
}

TEST_F(WatchdogFixture, AUserActionEndsTheCheckOnceItsProbeIsAnswered)
{
    // With no answer to the first probe, a second one would follow if the user's action did not
    // end the check.
    m_harness.port->sensor().faults().silent = true;
    auto check = m_watchdog.CheckTimerTimer();
    QTest::qWait(100);
    // The user starts something on the link while the first probe waits.
    const ActivityScope action = m_harness.owner.begin(ActivityKind::UserAction, QStringLiteral("write"));
    await(std::move(check));
    EXPECT_TRUE(prompts().isEmpty()) << "no false message";
    EXPECT_TRUE(m_harness.model.writeMode());
    EXPECT_EQ(m_harness.received(), QStringList({""})) << "no second probe";
}

TEST_F(WatchdogFixture, ACancelEndsTheCheckAtOnceWithNothingMoreSent)
{
    m_harness.port->sensor().faults().silent = true;
    auto check = m_watchdog.CheckTimerTimer();
    QTest::qWait(100);
    m_harness.owner.close();
    // Nothing runs the event loop after close(), so the check must have finished within that call.
    EXPECT_TRUE(check.isReady());
    EXPECT_EQ(m_harness.received(), QStringList({""}));
    EXPECT_TRUE(prompts().isEmpty());
}

} // namespace
