// SPDX-License-Identifier: GPL-3.0-or-later
#include "Await.h"
#include "Detection.h"
#include "LinkOwner.h"
#include "PortLostError.h"
#include "Reconnector.h"
#include "SessionHarness.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

/// A detected 25 mm sensor in write mode, watched for a lost port.
class ReconnectorFixture : public ::testing::Test
{
protected:
    // Detection has to come first, since the restore point is taken from what it read. The
    // connection check is stopped so that it adds no traffic of its own, and the received lines
    // are cleared last so that tests see only what follows.
    void SetUp() override
    {
        ASSERT_TRUE(await(m_detection.InterrogateSensor(false)));
        m_detection.takeRestorePoint();
        m_harness.check.stop();
        m_harness.model.setWriteMode(true);
        m_harness.port->clearReceivedLines();
    }

    SessionHarness m_harness;
    Detection m_detection{m_harness.session};
    // The reconnector is built on the session and the detection, so it must be declared after
    // both.
    Reconnector m_reconnector{m_harness.session, m_detection};
};

TEST_F(ReconnectorFixture, AnExchangeWaitingWhenThePortGoesEndsAtOnceAndTheLossIsToldOnce)
{
    QSignalSpy lost(&m_reconnector, &Reconnector::disconnected);
    // A silent sensor keeps the exchange waiting, so the port is unplugged in the middle of it,
    // 100 ms in.
    m_harness.port->sensor().faults().silent = true;
    QTimer::singleShot(100, [this] { m_harness.port->unplug(); });
    ExchangeRequest poll;
    poll.command = "D";
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(await(m_harness.link.exchange(poll)), PortLostError);
    EXPECT_LT(clock.elapsed(), 2000) << "not by the time-out";
    // The second attempt fails on a link already known to be lost. The count below must still be
    // 1, so the loss is announced once and not at each failure.
    EXPECT_THROW(await(m_harness.link.claimWire()).send("C"), PortLostError) << "nothing more goes out";
    EXPECT_EQ(lost.count(), 1);
    EXPECT_TRUE(m_reconnector.isDisconnected());
    EXPECT_FALSE(m_harness.model.writeMode()) << "write mode is left, as after a lost sensor";
    EXPECT_EQ(m_harness.model.caption(), Reconnector::DisconnectedCaption);
    EXPECT_EQ(m_harness.model.statusMessage(), Reconnector::WaitingText);
    EXPECT_TRUE(m_harness.prompts.history().isEmpty()) << "no message box";
}

TEST_F(ReconnectorFixture, TheSameSensorBackResumesWithItsConfigurationReadAndTheRestorePointKept)
{
    QSignalSpy resumed(&m_reconnector, &Reconnector::resumed);
    // Copied before the port goes, to compare with what the model holds after the reconnection.
    const QString restorePoint = m_harness.model.state().RestoreText;
    // A poll was running when the port went.
    const ActivityScope poll = m_harness.owner.begin(ActivityKind::LivePoll, QStringLiteral("poll"));
    m_harness.model.setActivePage(Page::AutoSetup);
    m_harness.port->unplug();
    // Nothing uses the port here, so the loss has to be noticed without an exchange that fails.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_reconnector.isDisconnected(); }, 1000));
    m_harness.port->clearReceivedLines();
    await(delayFor(700ms));
    EXPECT_TRUE(m_harness.received().isEmpty()) << "nothing is sent while the device is gone";

    ASSERT_TRUE(m_harness.port->plugIn());
    ASSERT_TRUE(QTest::qWaitFor([&resumed] { return resumed.count() == 1; }, 3000));
    // "V" asks for the identity and "C" for the configuration. The identity is unchanged, so one
    // of each is enough and no detection follows.
    EXPECT_EQ(m_harness.received(), QStringList({"V", "C"}));
    // The signal carries what was running and which page was open at the loss, so that its
    // receiver can start the same things again. Only the poll was running here.
    const auto interrupted = resumed.at(0).at(0).value<Reconnector::Interrupted>();
    EXPECT_TRUE(interrupted.livePoll);
    EXPECT_FALSE(interrupted.graphRun);
    EXPECT_EQ(interrupted.page, Page::AutoSetup);
    // The second argument is the time away in milliseconds. The port was gone for at least the 700
    // ms waited above.
    EXPECT_GE(resumed.at(0).at(1).toLongLong(), 700);
    EXPECT_TRUE(m_harness.model.statusMessage().startsWith(QStringLiteral("Reconnected after ")));
    EXPECT_EQ(m_harness.model.state().RestoreText, restorePoint);
    EXPECT_FALSE(m_reconnector.isDisconnected());
    EXPECT_FALSE(m_harness.link.isLost());
}

TEST_F(ReconnectorFixture, AnotherSensorIsDetectedAfreshWithARestorePointOfItsOwn)
{
    QSignalSpy replaced(&m_reconnector, &Reconnector::replaced);
    QSignalSpy resumed(&m_reconnector, &Reconnector::resumed);
    const QString restorePoint = m_harness.model.state().RestoreText;
    m_harness.port->unplug();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_reconnector.isDisconnected(); }, 1000));
    m_harness.port->clearReceivedLines();
    // The device comes back with another type and another ID.
    ASSERT_TRUE(m_harness.port->plugIn("AAA", "654321"));
    ASSERT_TRUE(QTest::qWaitFor([&replaced] { return replaced.count() == 1; }, 3000));
    EXPECT_EQ(resumed.count(), 0) << "nothing of the other sensor's session is resumed";
    // The first "V" is the look that finds a different identity. The second "V" and the "C" belong
    // to the detection it leads to.
    EXPECT_EQ(m_harness.received(), QStringList({"V", "V", "C"})) << "a full detection";
    EXPECT_EQ(m_harness.model.state().Identity.SensorId, QStringLiteral("654321"));
    EXPECT_NE(m_harness.model.state().RestoreText, restorePoint);
    // The new restore point is the configuration just read, so restoring cannot write the old
    // sensor's settings into this one.
    EXPECT_EQ(m_harness.model.state().RestoreText, m_harness.model.state().ConfigText);
    EXPECT_EQ(Reconnector::anotherSensorText(m_harness.model.state().Identity),
              QStringLiteral("Another sensor is connected: 60mm Verro sensor (AAA), ID 654321.\n"
                             "Its configuration is the new restore point."));
}

// --- A sensor back on the port that differs in one part of its identity ----

struct ChangedIdentityCase {
    const char *label;
    /// Applied to the simulated sensor while it is unplugged.
    std::function<void(SimIdentity &)> change;
};

// Names a failing case by its label; the change itself is a function and has no readable form.
std::ostream &operator<<(std::ostream &os, const ChangedIdentityCase &c)
{
    return os << c.label;
}

class ReconnectorChangedIdentity : public ReconnectorFixture, public ::testing::WithParamInterface<ChangedIdentityCase>
{
};

TEST_P(ReconnectorChangedIdentity, IsAnotherSensorDetectedAfresh)
{
    QSignalSpy replaced(&m_reconnector, &Reconnector::replaced);
    QSignalSpy resumed(&m_reconnector, &Reconnector::resumed);
    m_harness.port->unplug();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_reconnector.isDisconnected(); }, 1000));
    // The simulated sensor is altered while unplugged, so the reconnector meets the new identity
    // only when the device is back.
    GetParam().change(m_harness.port->sensor().identity());
    m_harness.port->clearReceivedLines();
    ASSERT_TRUE(m_harness.port->plugIn());
    // Waits for either outcome. If the sensor is wrongly resumed, the expectations below say so at
    // once instead of the wait running out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return replaced.count() + resumed.count() > 0; }, 3000));
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(resumed.count(), 0) << "taken for the sensor that went away";
    EXPECT_EQ(m_harness.received(), QStringList({"V", "V", "C"})) << "a full detection";
    EXPECT_EQ(m_harness.model.state().RestoreText, m_harness.model.state().ConfigText);
}

// Each case changes one part of the identity and leaves the rest. The same number with other
// firmware or another version must not pass for the old sensor, so all these parts have to be
// compared.
INSTANTIATE_TEST_SUITE_P(
    Identity, ReconnectorChangedIdentity,
    ::testing::Values(ChangedIdentityCase{"SameTypeAnotherNumber", [](SimIdentity &id) { id.sensorId = "123457"; }},
                      ChangedIdentityCase{"SameNumberOtherFirmware", [](SimIdentity &id) { id.firmware = "2411"; }},
                      ChangedIdentityCase{"SameNumberOtherVersion", [](SimIdentity &id) { id.version = "0205"; }}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(ReconnectorFixture, ADeviceBackWithNobodyAnsweringIsWatchedOn)
{
    QSignalSpy resumed(&m_reconnector, &Reconnector::resumed);
    m_harness.port->unplug();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_reconnector.isDisconnected(); }, 1000));
    ASSERT_TRUE(m_harness.port->plugIn());
    // No event loop runs between plugging in and this line, so no look can reach the sensor while
    // it would still answer.
    m_harness.port->sensor().faults().silent = true;
    m_harness.link.setReplyTimeout(100ms);
    // The "V" proves that a look was made and the port opened for it. Without this, the checks
    // below could pass before anything was tried.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_harness.received().contains(QStringLiteral("V")); }, 3000));
    // Longer than the 100 ms reply time-out, so the unanswered look has time to fail and close the
    // port.
    await(delayFor(300ms));
    EXPECT_TRUE(m_reconnector.isDisconnected());
    EXPECT_TRUE(m_harness.link.isLost());
    EXPECT_FALSE(m_harness.port->isOpen()) << "the port is closed again";
    m_harness.port->sensor().faults().silent = false;
    EXPECT_TRUE(QTest::qWaitFor([&resumed] { return resumed.count() == 1; }, 3000)) << "a later look succeeds";
}

TEST_F(ReconnectorFixture, SwitchedOffALossIsToldAndNothingIsWatched)
{
    m_reconnector.setEnabled(false);
    m_harness.port->unplug();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_reconnector.isDisconnected(); }, 1000));
    // The text differs from the one shown while watching, because no return is being waited for.
    EXPECT_EQ(m_harness.model.statusMessage(), Reconnector::LostText);
    ASSERT_TRUE(m_harness.port->plugIn());
    // Cleared after plugging in, so a line sent from here on would mean that a look was made
    // although watching is off.
    m_harness.port->clearReceivedLines();
    await(delayFor(1200ms));
    EXPECT_TRUE(m_harness.received().isEmpty());
    EXPECT_TRUE(m_reconnector.isDisconnected());
}

TEST_F(ReconnectorFixture, APortReopenedByTheActionALookWaitedForEndsTheWaitWithoutADetectionOfItsOwn)
{
    QSignalSpy replaced(&m_reconnector, &Reconnector::replaced);
    QSignalSpy resumed(&m_reconnector, &Reconnector::resumed);
    m_harness.port->unplug();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_reconnector.isDisconnected(); }, 1000));
    {
        // A port change (Comms, Setup) holds the link while the device comes
        // back, so the next look waits its turn behind it; the change opens
        // the port itself and finds the sensor there.
        const ActivityScope change = m_harness.owner.begin(ActivityKind::UserAction, QStringLiteral("Port change"));
        // From here the test holds the link, as a port change would, and a look that comes due has
        // to wait.
        ASSERT_TRUE(await(change.acquire()));
        // A different sensor is used on purpose: if the look made a detection of its own, it would
        // show as a replaced signal and as lines sent.
        ASSERT_TRUE(m_harness.port->plugIn("AAA", "654321"));
        // Two intervals are long enough for a look to come due and queue up behind the activity.
        await(delayFor(Reconnector::WatchInterval * 2));
        m_harness.port->clearReceivedLines();
        // Reopening the port ends the loss by itself. The scope closes right after, which lets the
        // waiting look have its turn.
        m_harness.link.reopen();
    }
    // Gives the released look time to run, so the checks below cover what it does and not only the
    // state before it.
    await(delayFor(Reconnector::WatchInterval * 2));
    EXPECT_FALSE(m_reconnector.isDisconnected());
    EXPECT_TRUE(m_harness.received().isEmpty()) << "the look asked nothing";
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_EQ(resumed.count(), 0);
}

TEST(ReconnectorTexts, TheTimeAwayToATenthOfASecond)
{
    // 4249 ms is 4.249 s and is shown with one decimal as 4.2. Zero keeps its decimal too.
    EXPECT_EQ(Reconnector::reconnectedText(4249), QStringLiteral("Reconnected after 4.2 s"));
    EXPECT_EQ(Reconnector::reconnectedText(0), QStringLiteral("Reconnected after 0.0 s"));
}

} // namespace
