// SPDX-License-Identifier: GPL-3.0-or-later
// The graph run in the real window on the real serial stack, against
// verrolink-sim on a pseudo-terminal.
#include "GraphDisplay.h"
#include "GraphRun.h"
#include "GraphPage.h"
#include "MainWindowFixture.h"
#include "QtSerialPortBackend.h"
#include "SimProcess.h"
#include "TLinearDisplay.h"
#include "Tpgraph.h"

#include <QTimer>

#include <memory>

namespace {

using Logged = SimProcess::Logged;

class GraphSerialEndToEnd : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The default 25 mm sensor, its activator still at 1234 counts.
        m_sim = std::make_unique<SimProcess>(
            QStringList{QStringLiteral("--log"), QStringLiteral("--position"), QStringLiteral("1234")});
        ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim gave no device";
    }

    void TearDown() override
    {
        // The window lets go of the port before the simulator goes.
        MainWindowFixture::TearDown();
        m_sim.reset();
    }

    /// The command lines logged since the last call, waiting waitMs for stragglers.
    QList<Logged> logged(int waitMs)
    {
        QTest::qWait(waitMs);
        return m_sim->takeLogged();
    }

    std::unique_ptr<SimProcess> m_sim;
};

TEST_F(GraphSerialEndToEnd, PassesOfABareReturnThenPFiftyMillisecondsLaterPlotTheSensorsOutput)
{
    makeWindow("Comport=1\n" + Defaults);
    createOn(std::make_unique<QtSerialPortBackend>());
    window().show();
    startUp();
    ASSERT_FALSE(window().link().flags().CommsFailed);
    ASSERT_EQ(window().activePage(), page("TabSheet6"));
    // Whatever went before the run (detection, a watchdog probe) is set aside.
    window().check().stop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().isIdle(); }, 5000));
    logged(300);

    GraphPage &graph = window().graphPage();
    GraphRun &loop = window().session().graphRun();
    constexpr int Passes = 6;
    int switches = 0;
    QObject context;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &context, [&](Receiver receiver, const QByteArray &) {
        if (receiver == Receiver::CmdResponsePkt && ++switches == Passes)
            QTimer::singleShot(0, &context, [&] { QTest::mouseClick(graph.BtnStopGraph(), Qt::LeftButton); });
    });
    int plotted = -1;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &context, [&](Receiver receiver, const QByteArray &) {
        if (receiver == Receiver::CmdResponsePkt && switches == Passes)
            plotted = graph.LinearDisplay1()->Bar();
    });
    QTest::mouseClick(graph.BtnStartGraph(), Qt::LeftButton);
    const bool ended = QTest::qWaitFor([&loop] { return !loop.isRunning(); }, 15000);
    if (!ended)
        loop.stop();
    ASSERT_TRUE(ended) << "the run did not end";

    const QList<Logged> lines = logged(300);
    // Every pass sends both requests, the one under way at Stop too: it had
    // sent its data request and is completed with its "P".
    ASSERT_EQ(lines.size(), 2 * Passes + 2);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].line, i % 2 == 0 ? QString() : QStringLiteral("P")) << i;
    for (int pass = 0; pass <= Passes; ++pass) {
        // "P" follows the data reply by 50 ms, so its request by more.
        EXPECT_GE(lines[2 * pass + 1].atMs - lines[2 * pass].atMs, 50.0)
            << "pass " << pass + 1;
    }
    // 1234 counts on the 25 mm sensor's factory range: 1234 x 2 x 1000 / (0.5 x 18000).
    EXPECT_EQ(window().state().DataValue, 274);
    EXPECT_EQ(plotted, 274);
    EXPECT_EQ(graph.LinearDisplay1()->Maximum(), 2001);
    EXPECT_TRUE(graph.BtnStartGraph()->isEnabled());
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
