// SPDX-License-Identifier: GPL-3.0-or-later
#include "Await.h"
#include "FakePort.h"
#include "LinkError.h"
#include "SensorLink.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Runs a SensorLink on a FakePort, so that replies, buffer room and port failures happen when a
// test says so. A test scripts the port first, then calls exchange(), which waits until the link
// has a reply, a time-out or an exception. The checks then cover both what the asker got and the
// state the link is left in: bytes sent, receivers armed, wire claimed, failure flag. The last
// test does without the fixture, because it needs a link that was never given a port.
class SensorLinkTest : public ::testing::Test
{
protected:
    SensorLinkTest()
    {
        // The pointer is taken before the move because the link owns the port afterwards. m_port
        // only borrows it, to script the port and read what was sent.
        auto port = std::make_unique<FakePort>();
        m_port = port.get();
        m_link.setPort(std::move(port));
    }

    ExchangeResult exchange(const QByteArray &command, Receiver receiver, std::chrono::milliseconds timeout = 2000ms,
                            TransactGuard guard = TransactGuard::None)
    {
        ExchangeRequest request;
        request.command = command;
        request.receiver = receiver;
        request.timeout = timeout;
        request.guard = guard;
        return await(m_link.exchange(request));
    }

    SensorLink m_link;
    FakePort *m_port = nullptr;
};

TEST_F(SensorLinkTest, ObserversSeeTheReplyTheAskerGets)
{
    // The answer is tied to the carriage return, so it starts only once the whole command is out.
    // Its 30 ms lie well within the default limit of 2000 ms.
    m_port->setResponder([this](const QByteArray &put) {
        if (put.endsWith('\r'))
            m_port->injectLater(30, "0020,2502\r");
    });
    QByteArray observed;
    QObject::connect(&m_link, &SensorLink::packetReceived, &m_link, [&](Receiver r, const QByteArray &text) {
        EXPECT_EQ(r, Receiver::ConfigStringPkt);
        observed = text;
    });
    const ExchangeResult result = exchange("C", Receiver::ConfigStringPkt);
    EXPECT_EQ(m_port->sent(), "C\r");
    EXPECT_EQ(result.reply, "0020,2502\r");
    EXPECT_EQ(observed, result.reply);
    EXPECT_FALSE(m_link.flags().CommsFailed);
}

TEST_F(SensorLinkTest, ALateReplyAfterTheTimeOutIsDiscarded)
{
    QSignalSpy delivered(&m_link, &SensorLink::packetReceived);
    // Set going before the exchange, the reply comes at about 200 ms, when the limit of 100 ms has
    // passed. The wait of 300 ms below outlasts it, so a count of 0 means discarded and not merely
    // still on its way.
    m_port->injectLater(200, "V1.2 late\r");
    const ExchangeResult result = exchange("V", Receiver::IDPkt, 100ms);
    EXPECT_TRUE(result.timedOut());
    EXPECT_TRUE(m_link.flags().CommsFailed);
    await(delayFor(300ms));
    EXPECT_EQ(delivered.count(), 0) << "no receiver is armed any more";
}

TEST_F(SensorLinkTest, AReplyBeforeTheExchangeIsLost)
{
    QSignalSpy delivered(&m_link, &SensorLink::packetReceived);
    // No receiver is armed at this moment, so the text is not kept for the exchange that follows,
    // although it would be a fitting reply.
    m_port->inject("0020,2502\r");
    const ExchangeResult result = exchange("C", Receiver::ConfigStringPkt, 200ms);
    EXPECT_EQ(delivered.count(), 0);
    EXPECT_TRUE(result.timedOut());
}

// An empty expectedSent means that the guard held the command back. Each guard is tried on both
// sides of its threshold: MoreThanOneFree sends with 2 free and not with 1, AtLeastOneFree sends
// with 1 and not with 0.
struct GuardCase {
    const char *name;
    TransactGuard guard;
    quint16 free;
    QByteArray expectedSent;
};

class SensorLinkGuard : public SensorLinkTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SensorLinkGuard, SendsOnlyWhenRoomAllows)
{
    m_port->setOutBuffFree(GetParam().free);
    const ExchangeResult result = exchange("V", Receiver::IDPkt, 100ms, GetParam().guard);
    EXPECT_EQ(m_port->sent(), GetParam().expectedSent);
    // Nothing answers here, so every case ends by time-out.
    EXPECT_TRUE(result.timedOut());
    EXPECT_FALSE(m_link.isEnabled(Receiver::IDPkt));
}

INSTANTIATE_TEST_SUITE_P(SensorLink, SensorLinkGuard,
                         ::testing::Values(GuardCase{"UnguardedRoom", TransactGuard::None, 4096, "V\r"},
                                           GuardCase{"MoreThanOneWithTwo", TransactGuard::MoreThanOneFree, 2, "V\r"},
                                           GuardCase{"MoreThanOneWithOne", TransactGuard::MoreThanOneFree, 1, ""},
                                           GuardCase{"MoreThanOneFull", TransactGuard::MoreThanOneFree, 0, ""},
                                           GuardCase{"AtLeastOneWithOne", TransactGuard::AtLeastOneFree, 1, "V\r"},
                                           GuardCase{"AtLeastOneFull", TransactGuard::AtLeastOneFree, 0, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// A guard skips the put quietly when there is no room, but without one the failure reaches the
// caller as LinkError. The exception must still disarm the receiver and give up the wire, or later
// traffic would meet the leftovers of a failed exchange.
TEST_F(SensorLinkTest, AnUnguardedPutOnAFullBufferThrowsAndDisarms)
{
    m_port->setOutBuffFree(0);
    EXPECT_THROW(exchange("P", Receiver::CmdResponsePkt), LinkError);
    EXPECT_FALSE(m_link.isEnabled(Receiver::CmdResponsePkt));
    EXPECT_FALSE(m_link.isWireClaimed());
}

TEST_F(SensorLinkTest, TerminatorDroppedOnFullBufferButPutsFailOnClosedPort)
{
    m_port->setOutBuffFree(0);
    {
        // The claim ends with these braces, so the exchange after them finds the wire free.
        const SensorLink::WireClaim wire = await(m_link.claimWire());
        EXPECT_NO_THROW(wire.sendTerminator());
        EXPECT_TRUE(m_port->sent().isEmpty());
        // Room is restored before the port closes, so the throws that follow come from the closed
        // port and not from a full buffer.
        m_port->setOutBuffFree(SerialPort::BufferSize);
        m_port->close();
        EXPECT_THROW(wire.sendTerminator(), LinkError);
        EXPECT_THROW(wire.send("C"), LinkError);
    }
    EXPECT_THROW(exchange("V", Receiver::IDPkt, 2000ms, TransactGuard::MoreThanOneFree), LinkError);
}

TEST_F(SensorLinkTest, PortFailureIsForwarded)
{
    QSignalSpy failures(&m_link, &SensorLink::portFailed);
    m_port->fail("COM1: gone");
    // An assertion that stops the test, since the next line reads the first entry and there must
    // be one.
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), "COM1: gone");
}

TEST(SensorLinkNoPort, OperationsThrowInsteadOfCrashing)
{
    SensorLink link;
    // Claiming the wire succeeds even without a port; the error comes only when the claim is used.
    const SensorLink::WireClaim wire = await(link.claimWire());
    EXPECT_THROW(wire.sendTerminator(), LinkError);
    EXPECT_THROW(link.port(), LinkError);
}

} // namespace
