// SPDX-License-Identifier: GPL-3.0-or-later
// A serial device server that drops the connection and takes it again, seen
// from the window: verrolink-sim serving over RFC 2217, its sensor unplugged
// (nothing listens, the client loses its connection) and plugged in again.
#include "MainWindowFixture.h"

#include "SensorSession.h"
#include "GraphDisplay.h"
#include "GraphRun.h"
#include "GraphPage.h"
#include "PortFactory.h"
#include "PortMap.h"
#include "Reconnector.h"
#include "SessionModel.h"
#include "SimProcess.h"

#include <QProcess>
#include <QSignalSpy>

#include <csignal>
#include <memory>

namespace {

struct ServerDropCase {
    const char *name;
    /// verrolink-sim's sensor after the plug-in: empty for the same one.
    const char *replugType;
};

// GoogleTest prints the parameter through this operator; without it a failing case would show the
// raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const ServerDropCase &c)
{
    return os << c.name;
}

class ServerDrop : public MainWindowFixture, public ::testing::WithParamInterface<ServerDropCase>
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Kept for TearDown(), because each case points the variable at its own server.
        m_savedPorts = qgetenv(PortMap::EnvironmentVariable);
    }
    void TearDown() override
    {
        // The base is torn down while the server still runs, so ending the server is not one more
        // lost connection during the test.
        MainWindowFixture::TearDown();
        m_sim.kill();
        m_sim.waitForFinished(3000);
        qputenv(PortMap::EnvironmentVariable, m_savedPorts);
    }

    // Starts the server, reads its address, maps port 1 to it and starts the window on the mapped
    // port. The order is fixed: the address is known only once the server has printed it, and the
    // mapping has to stand before the port is created. A failing ASSERT leaves only this method,
    // so the caller wraps it in ASSERT_NO_FATAL_FAILURE.
    void startOverNetwork(const ServerDropCase &c)
    {
        // Port 0 lets the system pick a free port, so parallel runs do not collide; the line read
        // below names the port really taken.
        QStringList arguments{QStringLiteral("--type"), QStringLiteral("AAB"), QStringLiteral("--listen"),
                              QStringLiteral("rfc2217://127.0.0.1:0")};
        if (*c.replugType)
            arguments << QStringLiteral("--replug-as") << QLatin1String(c.replugType);
        m_sim.start(SimProcess::binaryDir() + QStringLiteral("/src/sim/verrolink-sim"), arguments);
        ASSERT_TRUE(m_sim.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_sim.canReadLine(); }, 5000));
        const QByteArray server = m_sim.readLine().trimmed();
        ASSERT_TRUE(server.startsWith("rfc2217://")) << server.toStdString();
        qputenv(PortMap::EnvironmentVariable, "1=" + server);
        makeWindow("Comport=1\n" + Defaults);
        ASSERT_NO_FATAL_FAILURE(createOn(PortFactory::createMapped()));
        window().show();
        startUp();
        ASSERT_FALSE(window().link().flags().CommsFailed);
        window().prompts().clearHistory();
    }
    // SIGUSR1 unplugs the simulator's sensor, SIGUSR2 plugs it in again.
    void signal(int number) { ::kill(pid_t(m_sim.processId()), number); }

    Reconnector &reconnector() { return window().session().reconnector(); }

    QProcess m_sim;
    QByteArray m_savedPorts;
};

TEST_P(ServerDrop, TheSameSensorResumesTheRunAndAnotherIsDetected)
{
    const ServerDropCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOverNetwork(c));
    clickTab("TabSheet6");
    QTest::mouseClick(window().graphPage().BtnStartGraph(), Qt::LeftButton);
    GraphRun &loop = window().session().graphRun();
    QSignalSpy readings(&window().model(), &SessionModel::graphReadingTaken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loop.isRunning() && readings.size() >= 3; }, 10000));
    // Set up before the drop, so no replacement can be missed; the other sensor has to cause
    // exactly one.
    QSignalSpy replaced(&reconnector(), &Reconnector::replaced);

    signal(SIGUSR1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return reconnector().isDisconnected(); }, 5000)) << "the drop is not noticed";
    // The run may end a little later than the loss is noticed, so it gets a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loop.isRunning(); }, 5000));
    EXPECT_EQ(window().statusPanelText(1), QStringLiteral("Sensor disconnected: waiting for it to come back"));
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();

    // Cleared while the run is stopped, so the three readings awaited below can only come from a
    // resumed run.
    readings.clear();
    signal(SIGUSR2);
    // An empty replugType means the same sensor came back and the run must go on. Otherwise
    // --replug-as, given at the start, has brought a sensor of another type.
    if (!*c.replugType) {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return window().statusPanelText(1).startsWith(QStringLiteral("Reconnected after ")); }, 15000))
            << window().statusPanelText(1).toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return loop.isRunning() && readings.size() >= 3; }, 10000))
            << "the run did not resume";
        EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return replaced.size() == 1; }, 15000)) << "no detection of the new sensor";
        ASSERT_TRUE(QTest::qWaitFor([this] { return !promptTexts().isEmpty(); }, 5000));
        // Gives a second prompt the chance to turn up, as the list below must hold exactly one.
        settle();
        const SensorIdentity &identity = window().state().Identity;
        EXPECT_EQ(identity.TypeCode, QLatin1String(c.replugType));
        EXPECT_EQ(titledPrompts(),
                  QStringList{QStringLiteral("Information: ") + Reconnector::anotherSensorText(identity)});
        EXPECT_FALSE(loop.isRunning()) << "the other sensor's session resumed";
    }
    EXPECT_FALSE(reconnector().isDisconnected());
}

INSTANTIATE_TEST_SUITE_P(Sensors, ServerDrop,
                         ::testing::Values(ServerDropCase{"SameSensor", ""}, ServerDropCase{"AnotherSensor", "AAI"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
