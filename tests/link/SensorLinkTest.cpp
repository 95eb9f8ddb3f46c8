// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeSerialPort.h"
#include "LinkError.h"
#include "SensorLink.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class SensorLinkTest : public ::testing::Test
{
protected:
    SensorLinkTest()
    {
        auto port = std::make_unique<FakeSerialPort>();
        m_port = port.get();
        m_link.setPort(std::move(port));
    }

    /// Replies to each command ending in a carriage return after ms.
    void replyToCommands(int ms, const QByteArray &reply)
    {
        m_port->setResponder([this, ms, reply](const QByteArray &put) {
            if (put.endsWith('\r'))
                m_port->injectLater(ms, reply);
        });
    }

    SensorLink m_link;
    FakeSerialPort *m_port = nullptr;
};

TEST_F(SensorLinkTest, NestedDelayEndsTheEnclosingOne)
{
    bool nestedDone = false;
    QTimer::singleShot(20, &m_link, [&] {
        m_link.delay(500);
        nestedDone = true;
    });
    QElapsedTimer clock;
    clock.start();
    m_link.delay(100);
    // The outer wait returns only once the nested handler has unwound.
    EXPECT_TRUE(nestedDone);
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_TRUE(m_link.flags().DelayElapsed);
}

TEST_F(SensorLinkTest, TransactionDeliversReplyAfterHandlersReturn)
{
    replyToCommands(30, "0020,2502\r");
    QByteArray handled;
    bool arrivedInsideHandler = true;
    QObject::connect(&m_link, &SensorLink::packetReceived, &m_link, [&](Receiver r, const QByteArray &text) {
        EXPECT_EQ(r, Receiver::ConfigStringPkt);
        handled = text;
        arrivedInsideHandler = m_link.packetArrived(Receiver::ConfigStringPkt);
    });
    m_link.transact(Receiver::ConfigStringPkt, "C");
    EXPECT_EQ(m_port->sent(), "C\r");
    EXPECT_EQ(handled, "0020,2502\r");
    EXPECT_FALSE(arrivedInsideHandler);
    EXPECT_TRUE(m_link.packetArrived(Receiver::ConfigStringPkt));
    EXPECT_FALSE(m_link.flags().CommsFailed);
    EXPECT_FALSE(m_link.timeoutTimer().isActive());
    EXPECT_FALSE(m_link.isEnabled(Receiver::ConfigStringPkt));
}

TEST_F(SensorLinkTest, TimedOutTransactionFailsAndLateReplyIsDiscarded)
{
    QSignalSpy delivered(&m_link, &SensorLink::packetReceived);
    m_port->injectLater(2000 + 100, "V1.2 late\r");
    QElapsedTimer clock;
    clock.start();
    m_link.transact(Receiver::IDPkt, "V");
    EXPECT_GE(clock.elapsed(), 2000) << "a reply is awaited for two seconds";
    EXPECT_TRUE(m_link.flags().CommsFailed);
    EXPECT_TRUE(m_link.flags().TimeoutFired);
    EXPECT_FALSE(m_link.packetArrived(Receiver::IDPkt));
    m_link.delay(300);
    EXPECT_EQ(delivered.count(), 0);
}

TEST_F(SensorLinkTest, ReplyBeforeEnablingIsLost)
{
    m_link.timeoutTimer().setInterval(200);
    QSignalSpy delivered(&m_link, &SensorLink::packetReceived);
    m_port->inject("0020,2502\r");
    m_link.transact(Receiver::ConfigStringPkt, "C");
    EXPECT_EQ(delivered.count(), 0);
    EXPECT_TRUE(m_link.flags().CommsFailed);
}

TEST_F(SensorLinkTest, ExtraStopConditionEndsTheWait)
{
    bool stop = false;
    QTimer::singleShot(50, &m_link, [&] { stop = true; });
    m_link.transact(Receiver::DataPkt, "", {false, TransactGuard::None, [&] { return stop; }});
    EXPECT_EQ(m_port->sent(), "\r");
    EXPECT_FALSE(m_link.flags().TimeoutFired);
    EXPECT_FALSE(m_link.flags().CommsFailed);
    EXPECT_FALSE(m_link.isEnabled(Receiver::DataPkt));
}

TEST_F(SensorLinkTest, FlushPrecedesTheCommand)
{
    replyToCommands(10, "V1.0\r");
    m_link.transact(Receiver::IDPkt, "V", {true, TransactGuard::MoreThanOneFree, {}});
    EXPECT_EQ(m_port->operations(), (QStringList{"flushIn", "flushOut", "put:V", "put:\r"}));
}

TEST_F(SensorLinkTest, RunningTimeoutIsNotRestarted)
{
    m_link.timeoutTimer().setInterval(400);
    m_link.timeoutTimer().start();
    m_link.delay(250);
    QElapsedTimer clock;
    clock.start();
    m_link.transact(Receiver::CmdResponsePkt, "D");
    EXPECT_TRUE(m_link.flags().TimeoutFired);
    EXPECT_LT(clock.elapsed(), 380);
}

struct GuardCase {
    const char *name;
    TransactGuard guard;
    quint16 free;
    QByteArray expectedSent;
};

class TransactGuardTest : public SensorLinkTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(TransactGuardTest, SendsOnlyWhenRoomAllows)
{
    m_link.timeoutTimer().setInterval(100);
    m_port->setOutBuffFree(GetParam().free);
    m_link.transact(Receiver::IDPkt, "V", {true, GetParam().guard, {}});
    EXPECT_EQ(m_port->sent(), GetParam().expectedSent);
    // Nothing answers here, so every case ends by time-out.
    EXPECT_TRUE(m_link.flags().CommsFailed);
    EXPECT_FALSE(m_link.isEnabled(Receiver::IDPkt));
}

INSTANTIATE_TEST_SUITE_P(SensorLink, TransactGuardTest,
                         ::testing::Values(GuardCase{"UnguardedRoom", TransactGuard::None, 4096, "V\r"},
                                           GuardCase{"MoreThanOneWithTwo", TransactGuard::MoreThanOneFree, 2, "V\r"},
                                           GuardCase{"MoreThanOneWithOne", TransactGuard::MoreThanOneFree, 1, ""},
                                           GuardCase{"MoreThanOneFull", TransactGuard::MoreThanOneFree, 0, ""},
                                           GuardCase{"AtLeastOneWithOne", TransactGuard::AtLeastOneFree, 1, "V\r"},
                                           GuardCase{"AtLeastOneFull", TransactGuard::AtLeastOneFree, 0, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SensorLinkTest, UnguardedPutOnFullBufferThrowsAndDisarms)
{
    m_port->setOutBuffFree(0);
    EXPECT_THROW(m_link.transact(Receiver::CmdResponsePkt, "P"), LinkError);
    EXPECT_FALSE(m_link.isEnabled(Receiver::CmdResponsePkt));
    EXPECT_FALSE(m_link.timeoutTimer().isActive());
}

TEST_F(SensorLinkTest, TerminatorDroppedOnFullBufferButPutsFailOnClosedPort)
{
    m_port->setOutBuffFree(0);
    EXPECT_NO_THROW(m_link.sendTerminator());
    EXPECT_TRUE(m_port->sent().isEmpty());
    m_port->setOutBuffFree(SerialPort::BufferSize);
    m_port->close();
    EXPECT_THROW(m_link.sendTerminator(), LinkError);
    EXPECT_THROW(m_link.send("C"), LinkError);
    EXPECT_THROW(m_link.transact(Receiver::IDPkt, "V", {true, TransactGuard::MoreThanOneFree, {}}), LinkError);
}

TEST_F(SensorLinkTest, CheckTimerFiresOnceAndPortFailureIsForwarded)
{
    QSignalSpy checks(&m_link, &SensorLink::checkTimerExpired);
    QSignalSpy failures(&m_link, &SensorLink::portFailed);
    m_link.startCheckTimer();
    m_link.delay(2 * 1000 + 200);
    EXPECT_EQ(checks.count(), 1);
    m_port->fail("COM1: gone");
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), "COM1: gone");
}

TEST_F(SensorLinkTest, EachCheckComesNoEarlierThanASecondAfterItsStart)
{
    // A coarse timer may fire up to 5 % early; the watchdog's second is a
    // minimum, like every other wait of the link.
    EXPECT_EQ(m_link.checkTimer().timerType(), Qt::PreciseTimer);
    QElapsedTimer clock;
    qint64 firedAt = -1;
    QObject::connect(&m_link, &SensorLink::checkTimerExpired, &m_link, [&] { firedAt = clock.elapsed(); });
    for (int run = 0; run < 3; ++run) {
        firedAt = -1;
        clock.start();
        m_link.startCheckTimer();
        m_link.delay(1000 + 300);
        EXPECT_GE(firedAt, 1000) << "run " << run;
    }
}

TEST(SensorLinkNoPort, OperationsThrowInsteadOfCrashing)
{
    SensorLink link;
    EXPECT_THROW(link.sendTerminator(), LinkError);
    EXPECT_THROW(link.port(), LinkError);
}

} // namespace
