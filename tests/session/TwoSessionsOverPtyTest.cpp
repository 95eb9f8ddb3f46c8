// SPDX-License-Identifier: GPL-3.0-or-later
// Two sensors on two simulators' pseudo-terminals, each with a session of
// its own in this one process: a graph run on one and a Health Check poll
// on the other, at the same time.
#include "Await.h"
#include "BusyIndicator.h"
#include "Detection.h"
#include "GraphRun.h"
#include "HealthPoller.h"
#include "PromptService.h"
#include "QtSerialPortBackend.h"
#include "SensorSession.h"
#include "SimProcess.h"
#include "SimulatedPort.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

/// One simulator and the session on its line, detected, its connection
/// check stopped so that only the activity under test talks to it.
struct PtySensor {
    explicit PtySensor(const QStringList &simArguments)
        : sim(std::make_unique<SimProcess>(QStringList{QStringLiteral("--log")} + simArguments))
    {
    }

    bool start()
    {
        if (sim->device().isEmpty())
            return false;
        const QString path = sim->device();
        session.setPort(std::make_unique<QtSerialPortBackend>([path](int) { return path; }));
        session.link().port().open();
        session.model().setStartingUp(false);
        if (!await(session.detection().InterrogateSensor(false)))
            return false;
        session.check().stop();
        return QTest::qWaitFor([this] { return session.owner().isIdle(); }, 5000);
    }

    /// The command lines the simulator received since the last call.
    QStringList received()
    {
        QStringList lines;
        for (const SimProcess::Logged &logged : sim->takeLogged())
            lines << logged.line;
        return lines;
    }

    ~PtySensor()
    {
        session.owner().close();
        if (session.link().hasPort() && session.link().port().isOpen())
            session.link().port().close();
    }

    std::unique_ptr<SimProcess> sim;
    SilentPrompts prompts;
    NoBusyIndicator busy;
    SensorSession session{prompts, busy};
};

/// The passes a line at 19200 baud allows in a second for one pass's bytes
/// and its pause.
double lineLimitPerSecond(qsizetype bytesPerPass, double pauseMs)
{
    return 1000.0 / (double(bytesPerPass) * double(SimulatedPort::ByteTimeNs) / 1e6 + pauseMs);
}

TEST(TwoSessionsOverPty, AGraphRunAndAHealthCheckPollRunTogetherEachOnItsOwnSensor)
{
    PtySensor graph({QStringLiteral("--position"), QStringLiteral("1234")});
    PtySensor health({QStringLiteral("--type"), QStringLiteral("AAF"), QStringLiteral("--position"),
                      QStringLiteral("-700")});
    ASSERT_TRUE(graph.start()) << "the first simulator's sensor was not detected";
    ASSERT_TRUE(health.start()) << "the second simulator's sensor was not detected";
    ASSERT_NE(graph.session.model().state().Identity, health.session.model().state().Identity)
        << "two different sensors";
    graph.received();
    health.received();

    // What each model publishes, and the bytes of a pass on each line.
    int graphPasses = 0;
    int healthPasses = 0;
    int graphLives = 0;
    int healthGraphReadings = 0;
    qsizetype graphPassBytes = 0;
    qsizetype healthPassBytes = 0;
    QObject context;
    QObject::connect(&graph.session.model(), &SessionModel::graphReadingTaken, &context,
                     [&](const GraphReading &) { ++graphPasses; });
    QObject::connect(&graph.session.model(), &SessionModel::liveReadingChanged, &context,
                     [&](const LiveReading &) { ++graphLives; });
    QObject::connect(&health.session.model(), &SessionModel::livePassEnded, &context, [&](const LivePass &pass) {
        if (pass.arrived)
            ++healthPasses;
    });
    QObject::connect(&health.session.model(), &SessionModel::graphReadingTaken, &context,
                     [&](const GraphReading &) { ++healthGraphReadings; });
    QObject::connect(&graph.session.link(), &SensorLink::packetReceived, &context,
                     [&](Receiver receiver, const QByteArray &text) {
                         // A bare return, the data line, "P" and its return, the switch reading.
                         if (receiver == Receiver::DataPkt)
                             graphPassBytes = 1 + text.size() + 2;
                         else if (receiver == Receiver::CmdResponsePkt)
                             graphPassBytes += text.size();
                     });
    QObject::connect(&health.session.link(), &SensorLink::packetReceived, &context,
                     [&](Receiver, const QByteArray &text) { healthPassBytes = 2 + text.size(); });

    graph.session.model().setActivePage(Page::GraphDisplay);
    graph.session.startGraphRun();
    health.session.model().setActivePage(Page::HealthCheck);
    health.session.startLivePoll();
    ASSERT_TRUE(health.session.model().healthCheckAvailable());
    ASSERT_TRUE(QTest::qWaitFor([&] { return graph.session.graphRun().isRunning(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return health.session.healthPoll().isRunning(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return graphPasses > 2 && healthPasses > 2; }, 5000));

    // Counted while both run.
    const int graphAtStart = graphPasses;
    const int healthAtStart = healthPasses;
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(3000);
    const double seconds = double(clock.elapsed()) / 1000.0;
    const double graphRate = (graphPasses - graphAtStart) / seconds;
    const double healthRate = (healthPasses - healthAtStart) / seconds;
    EXPECT_TRUE(graph.session.graphRun().isRunning());
    EXPECT_TRUE(health.session.healthPoll().isRunning());

    graph.session.graphRun().stop();
    health.session.model().setActivePage(Page::ManualSetup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !graph.session.graphRun().isRunning(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !health.session.healthPoll().isRunning(); }, 3000));

    // The line is the limit, not the other session: a generous floor, as the
    // machine running the tests may be busy.
    const double graphLimit = lineLimitPerSecond(graphPassBytes, double(GraphRun::SwitchDelay.count()));
    const double healthLimit = lineLimitPerSecond(healthPassBytes, 0);
    EXPECT_GT(graphRate, 0.5 * graphLimit) << graphRate << " passes/s of " << graphLimit;
    EXPECT_GT(healthRate, 0.5 * healthLimit) << healthRate << " polls/s of " << healthLimit;

    // No traffic crossed: each sensor heard only its own activity, and each
    // model published only its own readings. The simulators' logs of the
    // last lines may still be on their way.
    QTest::qWait(300);
    const QStringList graphLines = graph.received();
    const QStringList healthLines = health.received();
    EXPECT_EQ(graphLines.count(QString()) + graphLines.count(QStringLiteral("P")), graphLines.size()) << graphLines.join(u' ').toStdString();
    EXPECT_EQ(healthLines.count(QStringLiteral("D")), healthLines.size()) << healthLines.join(u' ').toStdString();
    EXPECT_EQ(graphLines.count(QString()), graphLines.count(QStringLiteral("P"))) << "every pass was completed";
    EXPECT_EQ(graphLives, 0);
    EXPECT_EQ(healthGraphReadings, 0);
}

} // namespace
