// SPDX-License-Identifier: GPL-3.0-or-later
// The link over the real serial stack: QSerialPort on verrolink-sim's
// pseudo-terminal, each reply held back by the simulator's latency and then
// paced by the line.
#include "Await.h"
#include "QtSerialPortBackend.h"
#include "SensorLink.h"
#include "SimProcess.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr int LatencyMs = 500;

ExchangeRequest poll(std::chrono::milliseconds limit)
{
    ExchangeRequest request;
    request.command = "D";
    request.receiver = Receiver::CmdResponsePkt;
    request.timeout = limit;
    return request;
}

// One timer serves every exchange's reply limit. On a real line, an
// exchange with a short limit after one with a long limit times out after
// its own, well before the reply comes; the reply that comes late is
// nobody's, and the next exchange has its own reply in its own time.
TEST(SensorLinkOverPty, EachExchangeHasItsOwnReplyLimit)
{
    SimProcess sim({QStringLiteral("--latency"), QString::number(LatencyMs)});
    ASSERT_FALSE(sim.device().isEmpty()) << "verrolink-sim did not start";
    const QString device = sim.device();
    SensorLink link;
    link.setPort(std::make_unique<QtSerialPortBackend>([device](int) { return device; }));
    link.port().open();

    QElapsedTimer clock;
    clock.start();
    const ExchangeResult answered = await(link.exchange(poll(2000ms)));
    ASSERT_TRUE(answered.arrived());
    EXPECT_GE(clock.elapsed(), LatencyMs);

    clock.start();
    const ExchangeResult unanswered = await(link.exchange(poll(150ms)));
    EXPECT_TRUE(unanswered.timedOut());
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_LT(clock.elapsed(), LatencyMs) << "the limit of the exchange before, or none";

    // The late reply passes with no one waiting for it.
    await(delayFor(std::chrono::milliseconds(2 * LatencyMs)));
    clock.start();
    const ExchangeResult next = await(link.exchange(poll(2000ms)));
    ASSERT_TRUE(next.arrived());
    EXPECT_GE(clock.elapsed(), LatencyMs) << "the late reply taken for this one's";
    EXPECT_EQ(next.reply.count(','), answered.reply.count(',')) << next.reply.toStdString();
    link.port().close();
}

} // namespace
