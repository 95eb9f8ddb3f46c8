// SPDX-License-Identifier: GPL-3.0-or-later
// The real serial stack against verrolink-sim on a pseudo-terminal.
#include "PortMap.h"
#include "QtSerialPortBackend.h"
#include "SensorLink.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts verrolink-sim as a child process and talks to it through SensorLink and the Qt serial
// backend. The simulator prints the path of its pseudo-terminal as its first line; SetUp maps that
// path to port 1 through an environment variable and opens the port. Each packet delivered is
// stored in m_last by a handler connected in SetUp, and ask() clears that member, runs one
// transaction and returns what arrived.
QString simulatorPath()
{
    QString dir = qEnvironmentVariable("VERROLINK_BINARY_DIR");
    // The environment variable takes precedence over the directory compiled in.
    if (dir.isEmpty())
        dir = QStringLiteral(VERROLINK_BINARY_DIR);
    return dir + QStringLiteral("/src/sim/verrolink-sim");
}

class SimEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString program = simulatorPath();
        ASSERT_TRUE(QFileInfo(program).isExecutable()) << "build verrolink-sim first: " << qPrintable(program);
        m_sim.setProgram(program);
        m_sim.setArguments(arguments());
        m_sim.start();
        ASSERT_TRUE(m_sim.waitForStarted(5000));
        // The path may arrive in pieces, so the loop waits for a complete line; each wait has its
        // own five seconds.
        while (!m_sim.canReadLine())
            ASSERT_TRUE(m_sim.waitForReadyRead(5000)) << "no device path from verrolink-sim";
        m_device = QString::fromLocal8Bit(m_sim.readLine()).trimmed();
        ASSERT_TRUE(m_device.startsWith(QLatin1String("/dev/"))) << qPrintable(m_device);

        m_savedPorts = qgetenv(PortMap::EnvironmentVariable);
        qputenv(PortMap::EnvironmentVariable, QByteArray("1=") + m_device.toLocal8Bit());
        m_link.setPort(std::make_unique<QtSerialPortBackend>());
        // Connected before any handler a test adds. Qt calls slots in the order of connection, so
        // m_last is up to date when a later handler runs.
        QObject::connect(&m_link, &SensorLink::packetReceived, &m_link,
                         [this](Receiver, const QByteArray &text) { m_last = text; });
        m_link.port().setPortNumber(1);
        m_link.port().open();
    }

    void TearDown() override
    {
        // TearDown also runs after SetUp has stopped at a failed assertion, when the link may have
        // no port yet, and after an unplug has closed it.
        if (m_link.hasPort() && m_link.port().isOpen())
            m_link.port().close();
        qputenv(PortMap::EnvironmentVariable, m_savedPorts);
        m_sim.kill();
        m_sim.waitForFinished(5000);
    }

    // SetUp calls this, not the constructor, so a derived fixture's override takes effect.
    virtual QStringList arguments() const { return {QStringLiteral("--position"), QStringLiteral("1234")}; }

    /// One transaction; the delivered text, or empty when nothing arrived.
    QByteArray ask(Receiver r, const char *command, const TransactOptions &options = {})
    {
        // Without clearing, a transaction with no reply would return the text of the one before.
        m_last.clear();
        m_link.flags().CommsFailed = false;
        m_link.transact(r, command, options);
        EXPECT_TRUE(m_link.packetArrived(r)) << command;
        EXPECT_FALSE(m_link.flags().CommsFailed) << command;
        return m_last;
    }

    QProcess m_sim;
    QString m_device;
    QByteArray m_savedPorts;
    SensorLink m_link;
    QByteArray m_last;
};

TEST_F(SimEndToEnd, IdentityAndConfigurationOverThePseudoTerminal)
{
    TransactOptions identity;
    identity.flush = true;
    identity.guard = TransactGuard::MoreThanOneFree;
    EXPECT_EQ(ask(Receiver::IDPkt, "V", identity), QByteArray("2410,0204,02AAB,123456\r"));
    const QByteArray config = ask(Receiver::ConfigStringPkt, "C");
    ASSERT_EQ(config.size(), 55);
    EXPECT_EQ(config.left(10), QByteArray("8004,0001,"));
}

TEST_F(SimEndToEnd, WriteThenReadBackAndPolls)
{
    m_link.send("CalR0400");
    m_link.sendTerminator();
    // Nothing is awaited after a write, so the simulator is given time to take it before the
    // configuration is read.
    m_link.delay(100);
    // The third field: "8004,0001," takes up the first ten characters.
    EXPECT_EQ(ask(Receiver::ConfigStringPkt, "C").mid(10, 4), QByteArray("0400"));
    // 1234, the position given on the command line, in hexadecimal.
    EXPECT_EQ(ask(Receiver::CmdResponsePkt, "P"), QByteArray("04D2\r"));
    EXPECT_EQ(ask(Receiver::CmdResponsePkt, "D").left(5), QByteArray("04D2,"));
    EXPECT_EQ(ask(Receiver::CmdResponsePkt, "X"), QByteArray("\rWhat?\r"));
}

TEST_F(SimEndToEnd, ATransactionInsideAPacketHandlerGetsItsReply)
{
    // A reply whose handler reads the configuration, as a detection or a
    // page change started from a packet handler does: the nested wait must
    // still receive bytes from the real port.
    QByteArray nested;
    bool nestedArrived = false;
    const QMetaObject::Connection once =
        QObject::connect(&m_link, &SensorLink::packetReceived, &m_link, [&](Receiver r, const QByteArray &) {
            // The nested configuration reply emits packetReceived too; without this return the
            // handler would start another transaction from within itself.
            if (r != Receiver::CmdResponsePkt)
                return;
            m_link.transact(Receiver::ConfigStringPkt, "C");
            nestedArrived = m_link.packetArrived(Receiver::ConfigStringPkt);
            nested = m_last;
        });
    QElapsedTimer clock;
    clock.start();
    ask(Receiver::CmdResponsePkt, "P");
    // The handler refers to local variables of this test, while m_link lives on until the fixture
    // is destroyed.
    QObject::disconnect(once);
    EXPECT_TRUE(nestedArrived);
    EXPECT_FALSE(m_link.flags().TimeoutFired);
    EXPECT_EQ(nested.size(), 55) << nested.constData();
    // A reply picked up only when the wait runs out could still be complete, so the elapsed time
    // is checked as well.
    EXPECT_LT(clock.elapsed(), 2000) << "the nested reply came by time-out";
}

TEST_F(SimEndToEnd, ClientMayCloseAndReopenThePort)
{
    EXPECT_FALSE(ask(Receiver::DataPkt, "").isEmpty());
    m_link.port().close();
    m_link.port().open();
    EXPECT_EQ(ask(Receiver::IDPkt, "V").left(4), QByteArray("2410"));
}

class SimEndToEndUnplug : public SimEndToEnd
{
protected:
    QStringList arguments() const override { return {QStringLiteral("--fault"), QStringLiteral("unplug-after=300")}; }
};

TEST_F(SimEndToEndUnplug, VanishingDeviceClosesThePort)
{
    EXPECT_EQ(ask(Receiver::IDPkt, "V").left(4), QByteArray("2410"));
    // Lets the event loop run so that the loss of the device can be noticed without a transaction
    // in progress.
    m_link.delay(1000);
    EXPECT_FALSE(m_link.port().isOpen());
    // Finished already, or finishing: either way it does not keep serving.
    EXPECT_TRUE(m_sim.state() == QProcess::NotRunning || m_sim.waitForFinished(5000))
        << "the simulator ends after the unplug";
}

} // namespace
