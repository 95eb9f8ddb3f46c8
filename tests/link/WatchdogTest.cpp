// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeSerialPort.h"
#include "SensorLink.h"
#include "Watchdog.h"

#include <gtest/gtest.h>

namespace {

/// A link on a recording port, with hooks that log what the watchdog asks
/// of the layers above.
class WatchdogFixture
{
public:
    // The hooks capture this, so the fixture has to stay where it was built for as long as the
    // watchdog lives. Each hook appends to m_calls, except sensorId, which is a plain query and
    // would clutter the expected sequences.
    WatchdogFixture()
    {
        auto port = std::make_unique<FakeSerialPort>();
        m_port = port.get();
        m_link.setPort(std::move(port));
        WatchdogHooks hooks;
        hooks.showMessage = [this](const QString &text, const QString &title) {
            m_calls << QStringLiteral("message");
            m_messages << title + QStringLiteral(": ") + text;
        };
        hooks.enterReadOnly = [this] { m_calls << QStringLiteral("readOnly"); };
        hooks.sensorId = [this] { return m_sensorId; };
        // Swaps in the identity prepared by the test, so the watchdog can find a different sensor
        // after the interrogation than before it.
        hooks.interrogateSensor = [this] {
            m_calls << QStringLiteral("interrogate");
            m_sensorId = m_idAfterInterrogation;
        };
        hooks.onNewSensor = [this] { m_calls << QStringLiteral("newSensor"); };
        hooks.reportError = [this](const QString &text) { m_calls << QStringLiteral("error:") + text; };
        m_watchdog = std::make_unique<Watchdog>(m_link, std::move(hooks));
    }

    /// The sensor answers the given probe (1 or 2) with a data line; 0: never.
    void answerProbe(int probe)
    {
        // The count includes the terminator being put now, so probe 1 matches the first and probe
        // 2 the second. It is at least 1 by then, which is why 0 gives no answer.
        m_port->setResponder([this, probe](const QByteArray &put) {
            if (put == "\r" && m_port->terminatorTimes().size() == probe)
                m_port->injectLater(20, "+0123\r");
        });
    }

    // Declared before m_watchdog, so the watchdog, which was built on this link, is destroyed
    // first.
    SensorLink m_link;
    FakeSerialPort *m_port = nullptr;
    std::unique_ptr<Watchdog> m_watchdog;
    QStringList m_calls;
    QStringList m_messages;
    QString m_sensorId = QStringLiteral("AB12");
    QString m_idAfterInterrogation = QStringLiteral("AB12");
};

// answeredProbe is 0 for no answer, otherwise the number of the probe that gets one;
// expectedTerminators is how many probes go out.
struct ProbeCase {
    const char *name;
    int answeredProbe;
    int expectedTerminators;
    bool expectMessage;
};

class WatchdogProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(WatchdogProbe, MessageOnlyWhenBothProbesUnanswered)
{
    WatchdogFixture f;
    f.answerProbe(GetParam().answeredProbe);
    // The timer is started but its handler is called directly, which saves the wait and lets the
    // test see below that the handler leaves the timer stopped.
    f.m_link.startCheckTimer();
    f.m_watchdog->CheckTimerTimer();

    EXPECT_EQ(f.m_port->sent(), QByteArray(GetParam().expectedTerminators, '\r'));
    const QList<qint64> &times = f.m_port->terminatorTimes();
    // The gap exists only when a second probe was sent; an answer to the first one ends the check
    // after a single terminator.
    if (times.size() == 2) {
        EXPECT_GE(times[1] - times[0], 500) << "the second probe half a second after the first";
    }
    if (GetParam().expectMessage) {
        // The order counts: the user is told first, then the program goes read-only, and the
        // sensor is interrogated last.
        EXPECT_EQ(f.m_calls, (QStringList{"message", "readOnly", "interrogate"}));
        EXPECT_EQ(f.m_messages,
                  QStringList{"Error: Unable to communicate with sensor.  Check connection, then click Ok."});
    } else {
        EXPECT_TRUE(f.m_calls.isEmpty());
    }
    EXPECT_FALSE(f.m_link.checkTimer().isActive());
    // Whatever the outcome, the probe must give back its flag and the data receiver, or later data
    // packets would be taken for probe answers.
    EXPECT_FALSE(f.m_link.flags().WatchdogProbe);
    EXPECT_FALSE(f.m_link.packetArrived(Receiver::DataPkt));
    EXPECT_FALSE(f.m_link.isEnabled(Receiver::DataPkt));
}

INSTANTIATE_TEST_SUITE_P(Watchdog, WatchdogProbe,
                         ::testing::Values(ProbeCase{"NoAnswer", 0, 2, true},
                                           ProbeCase{"AnswerToFirstProbe", 1, 1, false},
                                           ProbeCase{"AnswerToSecondProbe", 2, 2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Watchdog, ProbeOwnsDataPacketWhileItRuns)
{
    WatchdogFixture f;
    f.answerProbe(1);
    bool probeSetOnArrival = false;
    // The flag is sampled while the packet is being announced, because it is cleared again by the
    // time the handler returns.
    QObject::connect(&f.m_link, &SensorLink::packetReceived, &f.m_link,
                     [&](Receiver, const QByteArray &) { probeSetOnArrival = f.m_link.flags().WatchdogProbe; });
    f.m_watchdog->CheckTimerTimer();
    EXPECT_TRUE(probeSetOnArrival);
}

TEST(Watchdog, OneCheckPerStart)
{
    WatchdogFixture f;
    f.answerProbe(1);
    f.m_link.startCheckTimer();
    // The check's own delays end this shared one early, so wait again for
    // the time a second check would need.
    f.m_link.delay(1000 + 200);
    // One terminator means one check, answered at its first probe. After two more seconds the
    // count is unchanged, so the timer does not rearm itself.
    EXPECT_EQ(f.m_port->sent(), "\r");
    f.m_link.delay(2 * 1000);
    EXPECT_EQ(f.m_port->sent(), "\r");
}

// idAfter is the identity found by the interrogation; the fixture starts with "AB12".
struct RestoreCase {
    const char *name;
    const char *idAfter;
    bool expectNewSensor;
};

class WatchdogRestorePoint : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(WatchdogRestorePoint, NewRestorePointOnlyForDifferentSensor)
{
    WatchdogFixture f;
    // Both probes must fail, since the interrogation that can change the identity happens only on
    // that path.
    f.answerProbe(0);
    f.m_idAfterInterrogation = QString::fromLatin1(GetParam().idAfter);
    f.m_watchdog->CheckTimerTimer();
    EXPECT_EQ(f.m_calls.contains(QStringLiteral("newSensor")), GetParam().expectNewSensor);
}

// An empty identity also differs from "AB12", so a lost sensor counts as a new one.
INSTANTIATE_TEST_SUITE_P(Watchdog, WatchdogRestorePoint,
                         ::testing::Values(RestoreCase{"SameSensor", "AB12", false},
                                           RestoreCase{"OtherSensor", "CD34", true},
                                           RestoreCase{"IdentityLost", "", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Watchdog, ClosedPortIsReportedAndProbeReleased)
{
    WatchdogFixture f;
    f.m_port->close();
    f.m_watchdog->CheckTimerTimer();
    // The error is the single call: a closed port leads to no message about the connection, no
    // read-only mode and no interrogation.
    ASSERT_EQ(f.m_calls.size(), 1);
    EXPECT_TRUE(f.m_calls.front().startsWith(QStringLiteral("error:")));
    EXPECT_FALSE(f.m_link.flags().WatchdogProbe);
    EXPECT_FALSE(f.m_link.isEnabled(Receiver::DataPkt));
}

} // namespace

TEST(WatchdogDuringExchange, CheckDueInsideATransactionIsSkippedSoTheWaitStillEnds)
{
    WatchdogFixture f;
    f.m_link.startCheckTimer();

    // Nobody answers: the check falls due after 1000 ms, inside the wait.
    f.m_link.transact(Receiver::ConfigStringPkt, "C");

    EXPECT_TRUE(f.m_link.flags().CommsFailed);
    EXPECT_TRUE(f.m_link.flags().TimeoutFired);
    // A probe would have added a carriage return of its own, so this exact text shows that the due
    // check sent nothing into the open transaction.
    EXPECT_EQ(f.m_port->sent(), QByteArray("C\r"));
    EXPECT_TRUE(f.m_calls.isEmpty());
    EXPECT_FALSE(f.m_link.checkTimer().isActive());
    EXPECT_FALSE(f.m_link.transactionOpen());
}
