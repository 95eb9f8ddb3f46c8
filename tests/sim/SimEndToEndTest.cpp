// SPDX-License-Identifier: GPL-3.0-or-later
// The real serial stack against verrolink-sim on a pseudo-terminal.
#include "Await.h"
#include "QtSerialPortBackend.h"
#include "SensorLink.h"
#include "SimProcess.h"
#include "Waits.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

class SimEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sim = std::make_unique<SimProcess>(arguments());
        ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim did not come up";
        m_link.setPort(std::make_unique<QtSerialPortBackend>());
        m_link.port().setPortNumber(1);
        m_link.port().open();
    }

    void TearDown() override
    {
        if (m_link.hasPort() && m_link.port().isOpen())
            m_link.port().close();
        m_sim.reset();
    }

    // SetUp calls this, not the constructor, so a derived fixture's override takes effect.
    virtual QStringList arguments() const { return {QStringLiteral("--position"), QStringLiteral("1234")}; }

    static ExchangeRequest request(Receiver r, const QByteArray &command, bool identity = false)
    {
        ExchangeRequest request;
        request.receiver = r;
        request.command = command;
        request.flush = identity;
        request.guard = identity ? TransactGuard::MoreThanOneFree : TransactGuard::None;
        return request;
    }

    /// One exchange; the delivered text, or empty when nothing arrived.
    QByteArray ask(Receiver r, const QByteArray &command, bool identity = false)
    {
        m_link.clearFailure();
        const ExchangeResult result = await(m_link.exchange(request(r, command, identity)));
        EXPECT_TRUE(result.arrived()) << command.constData();
        EXPECT_FALSE(m_link.flags().CommsFailed) << command.constData();
        return result.reply;
    }

    std::unique_ptr<SimProcess> m_sim;
    SensorLink m_link;
};

TEST_F(SimEndToEnd, IdentityAndConfigurationOverThePseudoTerminal)
{
    EXPECT_EQ(ask(Receiver::IDPkt, "V", true), QByteArray("2410,0204,02AAB,123456\r"));
    const QByteArray config = ask(Receiver::ConfigStringPkt, "C");
    ASSERT_EQ(config.size(), 55);
    EXPECT_EQ(config.left(10), QByteArray("8004,0001,"));
}

TEST_F(SimEndToEnd, WriteThenReadBackAndPolls)
{
    ASSERT_TRUE(await(m_link.write("CalR0400")));
    await(delayFor(100ms));
    EXPECT_EQ(ask(Receiver::ConfigStringPkt, "C").mid(10, 4), QByteArray("0400"));
    EXPECT_EQ(ask(Receiver::CmdResponsePkt, "P"), QByteArray("04D2\r"));
    EXPECT_EQ(ask(Receiver::CmdResponsePkt, "D").left(5), QByteArray("04D2,"));
    EXPECT_EQ(ask(Receiver::CmdResponsePkt, "X"), QByteArray("\rWhat?\r"));
}

TEST_F(SimEndToEnd, TwoExchangesAskedTogetherEachGetTheirOwnReply)
{
    // The second waits for the wire: each reply goes to the one who asked,
    // over a real, paced line.
    QElapsedTimer clock;
    clock.start();
    auto poll = m_link.exchange(request(Receiver::CmdResponsePkt, "P"));
    auto configuration = m_link.exchange(request(Receiver::ConfigStringPkt, "C"));
    const ExchangeResult pollResult = await(std::move(poll));
    const ExchangeResult configurationResult = await(std::move(configuration));
    EXPECT_EQ(pollResult.reply, QByteArray("04D2\r"));
    EXPECT_EQ(configurationResult.reply.size(), 55) << configurationResult.reply.constData();
    EXPECT_LT(clock.elapsed(), 2000) << "a reply came by time-out";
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
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_link.port().isOpen(); }, 3000));
}

} // namespace
