// SPDX-License-Identifier: GPL-3.0-or-later
// verrolink-sim unplugged and plugged in again, seen through its stable
// link by the real serial stack and by a plain descriptor.
#include "QtSerialPortBackend.h"
#include "Await.h"
#include "SensorLink.h"
#include "SimProcess.h"
#include "SimSensorType.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace {

/// The simulator with a stable link in a folder of its own, and a client
/// that opens port 1 through that link.
class SimPlugOverPty : public ::testing::Test
{
protected:
    void startSimulator(QStringList arguments)
    {
        ASSERT_TRUE(m_dir.isValid());
        m_linkPath = m_dir.filePath(QStringLiteral("verro-sensor"));
        arguments << QStringLiteral("--link") << m_linkPath;
        m_sim = std::make_unique<SimProcess>(arguments);
        ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim did not come up";
        m_link.setPort(std::make_unique<QtSerialPortBackend>([this](int) { return m_linkPath; }));
        QObject::connect(&m_link, &SensorLink::packetReceived, &m_link,
                         [this](Receiver, const QByteArray &text) { m_last = text; });
    }

    void TearDown() override
    {
        if (m_link.hasPort() && m_link.port().isOpen())
            m_link.port().close();
    }

    /// Where the link points; empty while there is no link.
    QString linkTarget() const { return QFile::symLinkTarget(m_linkPath); }

    bool waitForLink(bool present, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return linkTarget().isEmpty() != present; }, timeoutMs);
    }

    /// The messages the simulator wrote so far, kept across calls.
    const QStringList &messages()
    {
        m_messages += m_sim->takeMessages();
        return m_messages;
    }

    /// One exchange; the delivered text, or empty when nothing arrived.
    QByteArray ask(Receiver r, const char *command)
    {
        m_link.clearFailure();
        ExchangeRequest request;
        request.receiver = r;
        request.command = command;
        const ExchangeResult result = await(m_link.exchange(request));
        return result.arrived() ? result.reply : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_linkPath;
    std::unique_ptr<SimProcess> m_sim;
    SensorLink m_link;
    QByteArray m_last;
    QStringList m_messages;
};

TEST_F(SimPlugOverPty, LinkNamesTheDeviceUntilTheSimulatorEnds)
{
    startSimulator({});
    EXPECT_EQ(linkTarget(), m_sim->device());
    m_link.port().open();
    EXPECT_EQ(ask(Receiver::IDPkt, "V"), QByteArray("2410,0204,02AAB,123456\r"));
    m_link.port().close();
    EXPECT_TRUE(m_sim->terminate());
    EXPECT_FALSE(QFileInfo(m_linkPath).isSymLink()) << "the link outlived the simulator";
}

TEST_F(SimPlugOverPty, UnplugHangsUpClientsAndThePlugInIsANewDevice)
{
    startSimulator({QStringLiteral("--log")});
    const QString first = m_sim->device();
    m_link.port().open();
    ASSERT_FALSE(ask(Receiver::IDPkt, "V").isEmpty());
    // A client that holds the device without the serial stack in between.
    const int plain = ::open(QFile::encodeName(first).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(plain, 0);
    QSignalSpy failed(&m_link.port(), &SerialPort::portFailed);

    m_sim->sendSignal(SIGUSR1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 5000)) << "the serial stack saw nothing";
    EXPECT_FALSE(m_link.port().isOpen());
    EXPECT_TRUE(waitForLink(false));
    EXPECT_FALSE(QFileInfo::exists(first)) << "the old device node is still there";
    EXPECT_FALSE(m_link.port().isPortAvailable(1));
    pollfd hangUp{plain, POLLIN | POLLOUT, 0};
    ASSERT_EQ(::poll(&hangUp, 1, 1000), 1);
    EXPECT_TRUE(hangUp.revents & POLLHUP);
    errno = 0;
    EXPECT_EQ(::write(plain, "V\r", 2), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages().contains(QStringLiteral("verrolink-sim: unplugged")); }, 3000));

    // Without a cycle it stays out until asked back.
    QTest::qWait(1300);
    EXPECT_TRUE(linkTarget().isEmpty());

    m_sim->sendSignal(SIGUSR2);
    ASSERT_TRUE(waitForLink(true));
    const QString second = linkTarget();
    // The old number is still held by the plain client, so the new device has another.
    EXPECT_NE(second, first);
    ::close(plain);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return messages().contains(QStringLiteral("verrolink-sim: plugged in ") + second); }, 3000));
    // The link knows its port went; reopening it is the way back.
    m_link.reopen();
    EXPECT_EQ(ask(Receiver::IDPkt, "V"), QByteArray("2410,0204,02AAB,123456\r"));
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(SimPlugOverPty, RepliesWaitForTheLatency)
{
    startSimulator({QStringLiteral("--latency"), QStringLiteral("250")});
    m_link.port().open();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ask(Receiver::IDPkt, "V"), QByteArray("2410,0204,02AAB,123456\r"));
    EXPECT_GE(clock.elapsed(), 250);
}

TEST_F(SimPlugOverPty, UnplugEveryCyclesThroughPlugIns)
{
    startSimulator({QStringLiteral("--unplug-every"), QStringLiteral("400"), QStringLiteral("--unplugged-for"),
                    QStringLiteral("150"), QStringLiteral("--log")});
    auto events = [this] {
        QStringList seen;
        for (const QString &message : messages()) {
            if (message == QLatin1String("verrolink-sim: unplugged"))
                seen << QStringLiteral("out");
            else if (message.startsWith(QLatin1String("verrolink-sim: plugged in /dev/")))
                seen << QStringLiteral("in");
        }
        return seen;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return events().size() >= 5; }, 10000)) << qPrintable(messages().join('\n'));
    EXPECT_EQ(events().mid(0, 5), QStringList({"in", "out", "in", "out", "in"}));
}

struct ReplugCase {
    const char *name;
    QStringList arguments;
    /// The identity reply after the re-plug, without its carriage return.
    QByteArray identity;
    bool sameSensor;
};

class SimReplugOverPty : public SimPlugOverPty, public ::testing::WithParamInterface<ReplugCase> {};

TEST_P(SimReplugOverPty, ReplugOptionsChooseTheSensorPluggedIn)
{
    const ReplugCase &c = GetParam();
    startSimulator(c.arguments);
    m_link.port().open();
    EXPECT_EQ(ask(Receiver::IDPkt, "V"), QByteArray("2410,0204,02AAB,123456\r"));
    ASSERT_TRUE(await(m_link.write("CalR0400")));
    ASSERT_EQ(ask(Receiver::ConfigStringPkt, "C").mid(10, 4), QByteArray("0400"));

    m_sim->sendSignal(SIGUSR1);
    ASSERT_TRUE(waitForLink(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_link.port().isOpen(); }, 5000));
    m_sim->sendSignal(SIGUSR2);
    ASSERT_TRUE(waitForLink(true));

    // The link knows its port went; reopening it is the way back.
    m_link.reopen();
    EXPECT_EQ(ask(Receiver::IDPkt, "V"), c.identity + '\r');
    const quint16 range = SimSensorType::find(c.identity.mid(12, 3))->factoryConfig.param(SimConfig::Range);
    const QByteArray fresh = QByteArray::number(range, 16).toUpper().rightJustified(4, '0');
    EXPECT_EQ(ask(Receiver::ConfigStringPkt, "C").mid(10, 4), c.sameSensor ? QByteArray("0400") : fresh);
}

INSTANTIATE_TEST_SUITE_P(Sensors, SimReplugOverPty, ::testing::Values(
    ReplugCase{"SameSensor", {}, "2410,0204,02AAB,123456", true},
    ReplugCase{"AnotherType", {"--replug-as", "AAD"}, "2800,0112,08AAD,200103", false},
    ReplugCase{"AnotherIdentification", {"--replug-id", "B-42"}, "2410,0204,02AAB,B-42", false},
    ReplugCase{"AnotherTypeAndIdentification", {"--replug-as", "AAF", "--replug-id", "P7"}, "2400,0204,02AAF,P7",
               false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
