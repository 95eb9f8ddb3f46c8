// SPDX-License-Identifier: GPL-3.0-or-later
#include "Await.h"
#include "FakePort.h"
#include "LinkError.h"
#include "SensorLink.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Runs commands and replies over a fake port and checks how an exchange ends: with a reply, a
// time-out, a cancel or a port error. The fixture gives the port to the link and keeps a pointer
// to it, through which the tests script replies and read what was sent. An exchange starts when it
// is called and await then waits for its result, so a test can act while one is pending. The last
// two tests cover the delay and the stop tokens by themselves.
class SensorLinkExchange : public ::testing::Test
{
protected:
    SensorLinkExchange()
    {
        auto port = std::make_unique<FakePort>();
        // Taken before the move, which leaves the local pointer empty.
        m_port = port.get();
        m_link.setPort(std::move(port));
    }

    /// Replies to each command ending in a carriage return after ms.
    void replyToCommands(int ms, const QByteArray &reply)
    {
        // The link puts a command and its return separately, so answering only the put that ends
        // in the return gives one reply a command. The reply and delay are copied because the
        // responder outlives this call.
        m_port->setResponder([this, ms, reply](const QByteArray &put) {
            if (put.endsWith('\r'))
                m_port->injectLater(ms, reply);
        });
    }

    // Flush, guard and accept keep their defaults; a test that needs them sets them on the result.
    static ExchangeRequest request(const QByteArray &command, Receiver receiver,
                                   std::chrono::milliseconds timeout = ExchangeRequest::DefaultTimeout)
    {
        ExchangeRequest r;
        r.command = command;
        r.receiver = receiver;
        r.timeout = timeout;
        return r;
    }

    SensorLink m_link;
    // Not owned; it is good only while m_link holds the port.
    FakePort *m_port = nullptr;
};

TEST_F(SensorLinkExchange, TheReplyGoesToTheOneWhoAsked)
{
    replyToCommands(20, "0020,2502,03E8\r");
    const ExchangeResult result = await(m_link.exchange(request("C", Receiver::ConfigStringPkt)));
    EXPECT_TRUE(result.arrived());
    EXPECT_EQ(result.reply, QByteArray("0020,2502,03E8\r"));
    // The command is given without its return; the link adds it.
    EXPECT_EQ(m_port->sent(), QByteArray("C\r"));
    EXPECT_FALSE(m_link.isEnabled(Receiver::ConfigStringPkt)) << "the receiver is disarmed afterwards";
    EXPECT_FALSE(m_link.isWireClaimed());
}

TEST_F(SensorLinkExchange, NoReplyEndsByItsOwnTimeOutAndMarksTheFailure)
{
    // Clear beforehand, so the flag seen later was set by this exchange.
    ASSERT_FALSE(m_link.flags().CommsFailed);
    QElapsedTimer clock;
    clock.start();
    const ExchangeResult result = await(m_link.exchange(request("V", Receiver::IDPkt, 80ms)));
    EXPECT_TRUE(result.timedOut());
    EXPECT_GE(clock.elapsed(), 80);
    EXPECT_TRUE(m_link.flags().CommsFailed);
    EXPECT_FALSE(m_link.isEnabled(Receiver::IDPkt));
}

// One timer serves every exchange's limit; whatever the exchange before it
// had, an exchange times out after its own limit, counted from its start.
struct LimitCase {
    const char *label;
    std::chrono::milliseconds firstLimit;
    std::chrono::milliseconds gap;
    std::chrono::milliseconds secondLimit;
};

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SensorLinkLimits : public SensorLinkExchange, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(SensorLinkLimits, AnUnansweredExchangeHasItsOwnLimit)
{
    const LimitCase &c = GetParam();
    replyToCommands(10, "0001\r");
    const ExchangeResult answered = await(m_link.exchange(request("D", Receiver::CmdResponsePkt, c.firstLimit)));
    ASSERT_TRUE(answered.arrived());
    // From here on nothing answers, so the second exchange can end only by its limit.
    m_port->setResponder({});
    await(delayFor(c.gap));

    QElapsedTimer clock;
    clock.start();
    const ExchangeResult unanswered = await(m_link.exchange(request("D", Receiver::CmdResponsePkt, c.secondLimit)));
    EXPECT_TRUE(unanswered.timedOut());
    EXPECT_GE(clock.elapsed(), c.secondLimit.count());
    EXPECT_LT(clock.elapsed(), c.secondLimit.count() + 900) << "not the limit of the exchange before";
}

// In the first row a left-over 2000 ms limit would overrun the 80 + 900 = 980 ms allowed. In the
// second, the first limit would fall about 140 ms into the second wait (300 less the 10 ms reply
// and the 150 ms gap), well short of its own 300 ms.
INSTANTIATE_TEST_SUITE_P(
    Limits, SensorLinkLimits,
    ::testing::Values(LimitCase{"AShortLimitAfterALongOne", 2000ms, 0ms, 80ms},
                      LimitCase{"TheEarlierLimitFallsDuringTheWait", 300ms, 150ms, 300ms}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(SensorLinkExchange, TheDefaultTimeOutIsTwoSeconds)
{
    EXPECT_EQ(ExchangeRequest::DefaultTimeout, 2000ms);
}

TEST_F(SensorLinkExchange, ASecondExchangeWaitsUntilTheFirstHasItsReply)
{
    replyToCommands(30, "1234\r");
    auto first = m_link.exchange(request("D", Receiver::CmdResponsePkt));
    auto second = m_link.exchange(request("P", Receiver::CmdResponsePkt));
    // Checked before any waiting: the first command is put during the call itself, while the
    // second is held back.
    EXPECT_EQ(m_port->sent(), QByteArray("D\r")) << "the second is not on the wire yet";
    const ExchangeResult firstResult = await(std::move(first));
    const ExchangeResult secondResult = await(std::move(second));
    EXPECT_TRUE(firstResult.arrived());
    EXPECT_TRUE(secondResult.arrived());
    EXPECT_EQ(m_port->sent(), QByteArray("D\rP\r"));
}

TEST_F(SensorLinkExchange, ACancelEndsTheWaitAtOnce)
{
    StopSource stop;
    auto pending = m_link.exchange(request("V", Receiver::IDPkt), stop.token());
    stop.cancel();
    // Must come before the await, which would give the event loop a chance to finish the exchange
    // later and hide a delayed cancel.
    EXPECT_TRUE(pending.isReady()) << "the asker resumes inside the cancel";
    const ExchangeResult result = await(std::move(pending));
    EXPECT_TRUE(result.cancelled());
    EXPECT_FALSE(m_link.flags().CommsFailed) << "a cancel is no failure of the sensor";
    EXPECT_FALSE(m_link.isWireClaimed());
}

TEST_F(SensorLinkExchange, AGracefulStopLetsTheExchangeOnTheWireFinish)
{
    replyToCommands(30, "1234\r");
    StopSource stop;
    auto pending = m_link.exchange(request("D", Receiver::CmdResponsePkt), stop.token());
    // Unlike cancel, this leaves a command already sent to wait for its reply, here 30 ms away.
    stop.requestStop();
    const ExchangeResult result = await(std::move(pending));
    EXPECT_TRUE(result.arrived());
}

TEST_F(SensorLinkExchange, ARefusedReplyWaitsOutTheTimeOut)
{
    replyToCommands(10, "123\r");
    // An empty command still puts a return, which is what sets off the scripted reply.
    ExchangeRequest r = request({}, Receiver::DataPkt, 80ms);
    // "123" has no comma, so it is turned down. That does not end the exchange: the wait goes on
    // to the limit, and the text is kept in refused.
    r.accept = [](const QByteArray &text) { return text.contains(','); };
    const ExchangeResult result = await(m_link.exchange(r));
    EXPECT_TRUE(result.timedOut());
    EXPECT_EQ(result.refused, QByteArray("123\r"));
}

TEST_F(SensorLinkExchange, AFullOutputBufferSendsNothingAndTimesOut)
{
    // One free byte is not more than one, so the guard holds the command back. The asker sees an
    // ordinary time-out, not an error.
    m_port->setOutBuffFree(1);
    ExchangeRequest r = request("V", Receiver::IDPkt, 50ms);
    r.guard = TransactGuard::MoreThanOneFree;
    const ExchangeResult result = await(m_link.exchange(r));
    EXPECT_TRUE(result.timedOut());
    EXPECT_TRUE(m_port->sent().isEmpty());
}

TEST_F(SensorLinkExchange, AFlushComesBeforeTheCommand)
{
    replyToCommands(5, "x\r");
    ExchangeRequest r = request("V", Receiver::IDPkt);
    // Both buffers are emptied before the first put; flushing afterwards could discard the command
    // itself or an early reply.
    r.flush = true;
    await(m_link.exchange(r));
    EXPECT_EQ(m_port->operations(), QStringList({QStringLiteral("flushIn"), QStringLiteral("flushOut"),
                                                  QStringLiteral("put:V"), QStringLiteral("put:\r")}));
}

TEST_F(SensorLinkExchange, APortThatFailsRaisesAndFreesTheWire)
{
    // The error reaches the asker through await. The receiver and the wire must be released on
    // this path too, or the next exchange would find the wire still claimed.
    m_port->close();
    EXPECT_THROW(await(m_link.exchange(request("V", Receiver::IDPkt))), LinkError);
    EXPECT_FALSE(m_link.isEnabled(Receiver::IDPkt));
    EXPECT_FALSE(m_link.isWireClaimed());
}

TEST(DelayFor, WaitsAtLeastTheTimeAndEndsEarlyOnAStop)
{
    QElapsedTimer clock;
    clock.start();
    // True means the full time passed; a stop gives false, as below.
    EXPECT_TRUE(await(delayFor(60ms)));
    EXPECT_GE(clock.elapsed(), 60);

    StopSource stop;
    clock.restart();
    auto pending = delayFor(5000ms, stop.token());
    // A graceful stop is enough to end a delay, which has nothing on the wire to finish.
    QTimer::singleShot(20, [&stop] { stop.requestStop(); });
    EXPECT_FALSE(await(std::move(pending)));
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(StopTokens, ACancelReachesGracefulAndCancelCallbacksOnce)
{
    StopSource source;
    const StopToken token = source.token();
    int graceful = 0;
    int cancel = 0;
    const StopCallback onGraceful = token.onStop(StopLevel::Graceful, [&graceful] { ++graceful; });
    const StopCallback onCancel = token.onStop(StopLevel::Cancel, [&cancel] { ++cancel; });
    source.requestStop();
    EXPECT_EQ(graceful, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(token.stopRequested());
    EXPECT_FALSE(token.cancelled());
    // The graceful callback already ran at the stop, so going on to cancel must not run it again,
    // and the second cancel must run nothing.
    source.cancel();
    source.cancel();
    EXPECT_EQ(graceful, 1);
    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(token.cancelled());
    // Registered after the fact: called at once.
    int late = 0;
    // The source is already cancelled, and that level counts as a graceful stop as well.
    const StopCallback onLate = token.onStop(StopLevel::Graceful, [&late] { ++late; });
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(StopToken().stopRequested()) << "a default token never stops";
}

} // namespace
