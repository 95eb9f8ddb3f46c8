// SPDX-License-Identifier: GPL-3.0-or-later
// The graph run in the real window with its port on ser2net over RFC 2217,
// in front of verrolink-sim's pseudo-terminal.
#include "GraphRun.h"
#include "GraphDisplay.h"
#include "GraphPage.h"
#include "SensorSession.h"
#include "MainWindowFixture.h"
#include "PortFactory.h"
#include "PortMap.h"
#include "Ser2net.h"
#include "SimProcess.h"
#include "TLinearDisplay.h"

#include <QTimer>

#include <memory>

namespace {

// Builds the chain from its far end: the simulator gives a device, the server opens that device,
// and the window's port 1 is mapped to the server's name. Each step needs the name that the one
// before it yields.
class GraphOverNetwork : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(Ser2net::program().isEmpty()) << "ser2net is not installed (scripts/setup-deps.sh installs it)";
        m_sim = std::make_unique<SimProcess>(
            QStringList{QStringLiteral("--log"), QStringLiteral("--position"), QStringLiteral("1234")});
        ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim gave no device";
        m_server = std::make_unique<Ser2net>("rfc2217", m_sim->device(), QStringLiteral("9600n81"));
        ASSERT_TRUE(m_server->start()) << m_server->output().toStdString();
        // Port 1 is the server's port now, not the device's.
        qputenv(PortMap::EnvironmentVariable, (QStringLiteral("1=") + m_server->name()).toLocal8Bit());
    }

    // Taken down in the opposite order, so the window lets go of the port before the server ends,
    // and the server before the simulator whose device it holds.
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        m_server.reset();
        m_sim.reset();
    }

    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<Ser2net> m_server;
};

TEST_F(GraphOverNetwork, TheRunPlotsTheSensorsOutputAsOnALocalPort)
{
    // Comport=1 picks the entry that SetUp put into the environment, so createMapped() leads to
    // the server.
    makeWindow("Comport=1\n" + Defaults);
    createOn(PortFactory::createMapped());
    window().show();
    startUp();
    ASSERT_FALSE(window().link().flags().CommsFailed) << m_server->output().toStdString();
    window().check().stop();
    // With the check stopped, waiting for an idle owner lets a probe already under way finish
    // before the run begins.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().isIdle(); }, 5000));

    GraphPage &graph = window().graphPage();
    GraphRun &loop = window().session().graphRun();
    constexpr int Passes = 4;
    int switches = 0;
    // The lambda below captures locals by reference; tying the connection and the timer to this
    // object ends both when the test returns.
    QObject context;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &context, [&](Receiver receiver, const QByteArray &) {
        // Counts switch replies, one a pass. The click is queued, so Stop is handled after the
        // link has finished delivering the packet, not inside its signal.
        if (receiver == Receiver::CmdResponsePkt && ++switches == Passes)
            QTimer::singleShot(0, &context, [&] { QTest::mouseClick(graph.BtnStopGraph(), Qt::LeftButton); });
    });
    QTest::mouseClick(graph.BtnStartGraph(), Qt::LeftButton);
    const bool ended = QTest::qWaitFor([&loop] { return !loop.isRunning(); }, 15000);
    // Stops a run that hangs before the assertion below leaves the test.
    if (!ended)
        loop.stop();
    ASSERT_TRUE(ended) << "the run did not end";

    // May exceed four, since a pass already begun when Stop is clicked can still be completed.
    EXPECT_GE(switches, Passes);
    // 1234 counts on the 25 mm sensor's factory range, as over the device itself.
    EXPECT_EQ(window().state().DataValue, 274);
    EXPECT_EQ(graph.LinearDisplay1()->Bar(), 274);
    EXPECT_FALSE(window().link().flags().CommsFailed);
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
