// SPDX-License-Identifier: GPL-3.0-or-later
#include "Await.h"
#include "SensorLink.h"
#include "SimulatedPort.h"
#include "Waits.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The link against the paced simulated sensor: real line timing, real
/// reply layouts.
class SensorLinkSimTest : public ::testing::Test
{
protected:
    // The pointer is kept before ownership passes to the link. The port is opened once the link
    // holds it, and every packet the link announces is collected in arrival order for the tests to
    // inspect.
    SensorLinkSimTest()
    {
        auto port = std::make_unique<SimulatedPort>();
        m_sim = port.get();
        m_link.setPort(std::move(port));
        m_sim->open();
        QObject::connect(&m_link, &SensorLink::packetReceived, &m_link,
                         [this](Receiver, const QByteArray &text) { m_replies << text; });
    }

    SensorLink m_link;
    // Borrowed from m_link, which owns the port.
    SimulatedPort *m_sim = nullptr;
    QList<QByteArray> m_replies;
};

TEST_F(SensorLinkSimTest, ConfigurationAndIdentityQueriesAreAnswered)
{
    ExchangeRequest identify;
    identify.command = "V";
    identify.receiver = Receiver::IDPkt;
    identify.flush = true;
    identify.guard = TransactGuard::MoreThanOneFree;
    // Asserted rather than expected, because the indexes into m_replies below need both replies to
    // be there.
    ASSERT_TRUE(await(m_link.exchange(identify)).arrived());
    ExchangeRequest configure;
    configure.command = "C";
    configure.receiver = Receiver::ConfigStringPkt;
    ASSERT_TRUE(await(m_link.exchange(configure)).arrived());
    EXPECT_FALSE(m_link.flags().CommsFailed);
    ASSERT_EQ(m_replies.size(), 2);
    EXPECT_TRUE(m_replies[0].endsWith('\r'));
    // The configuration reply is 54 characters and its carriage return.
    EXPECT_EQ(m_replies[1].size(), 55);
}

TEST_F(SensorLinkSimTest, StalledTransmitFillsBufferAndGuardedQueryTimesOut)
{
    // Transmission is stalled first so that the filler bytes stay in the buffer. BufferSize - 1
    // bytes leave one place free, which is too few for MoreThanOneFree.
    m_sim->setTransmitStalled(true);
    m_sim->putString(QByteArray(SerialPort::BufferSize - 1, 'x'));
    ExchangeRequest identify;
    identify.command = "V";
    identify.receiver = Receiver::IDPkt;
    identify.guard = TransactGuard::MoreThanOneFree;
    identify.timeout = std::chrono::milliseconds(300);
    const ExchangeResult result = await(m_link.exchange(identify));
    // Still one place free after the exchange: the guard kept the command out of the buffer.
    EXPECT_EQ(m_sim->outBuffFree(), 1);
    EXPECT_FALSE(result.arrived());
    EXPECT_TRUE(m_link.flags().CommsFailed);
}

TEST_F(SensorLinkSimTest, UnpluggedPortIsReported)
{
    QString failure;
    QObject::connect(&m_link, &SensorLink::portFailed, &m_link, [&](const QString &text) { failure = text; });
    m_sim->unplug();
    // The wait runs the event loop for up to a second, so the report may come after unplug has
    // returned.
    EXPECT_TRUE(QTest::qWaitFor([&failure] { return !failure.isEmpty(); }, 1000));
    EXPECT_FALSE(m_sim->isOpen());
}

} // namespace
