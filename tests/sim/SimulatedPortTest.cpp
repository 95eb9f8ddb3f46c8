// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkError.h"
#include "SimulatedPort.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// Runs the event loop, blocking on it, until done() or the deadline.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 3000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // The condition is asked once more, so one that came true in the last pass counts even if the
    // deadline has expired. Tests that expect silence rely on the false returned here.
    return done();
}

QByteArray received(const QSignalSpy &spy)
{
    QByteArray all;
    // A reply may be spread over several signals; the chunks are joined in order of arrival, so
    // callers can compare whole replies.
    for (const QList<QVariant> &args : spy)
        all += args.at(0).toByteArray();
    return all;
}

// Runs each test body once with paced and once with instant timing, so what these tests check must
// hold whatever the speed of the line.
class SimulatedPortTest : public ::testing::TestWithParam<SimulatedPort::Timing>
{
protected:
    SimulatedPortTest()
    {
        // The timing is chosen while the port is still closed; the test bodies then start with an
        // open port.
        port.setTiming(GetParam());
        port.open();
    }
    SimulatedPort port;
};

TEST_P(SimulatedPortTest, RepliesArriveFromTheEventLoopNotInsidePut)
{
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    port.putString("V\r");
    // Nothing may arrive before control returns to the event loop, so a caller can finish its own
    // bookkeeping after a put without being re-entered by the reply.
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(waitFor([&] { return spy.count() > 0; }));
    EXPECT_EQ(received(spy), QByteArray("2410,0204,02AAB,123456\r"));
    ASSERT_EQ(port.receivedLines().size(), 1);
    // The recorded line comes without the carriage return that ended it.
    EXPECT_EQ(port.receivedLines().at(0).line, QByteArray("V"));
}

TEST_P(SimulatedPortTest, CommandsSentInPiecesAreAssembledAtTheCarriageReturn)
{
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    port.putChar('C');
    // 50 ms without a reply show that a single C is held back until its carriage return arrives.
    ASSERT_FALSE(waitFor([&] { return spy.count() > 0; }, 50));
    port.putChar('\r');
    ASSERT_TRUE(waitFor([&] { return spy.count() > 0; }));
    EXPECT_EQ(received(spy).size(), 55);
}

TEST_P(SimulatedPortTest, WritesChangeTheNextConfigurationReply)
{
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    // Both commands go out in one put and are carried out in order. The write is not answered, so
    // the first bytes received belong to the reply to C and offset 10 is its range field.
    port.putString("CalR0400\rC\r");
    ASSERT_TRUE(waitFor([&] { return spy.count() > 0; }));
    EXPECT_EQ(received(spy).mid(10, 4), QByteArray("0400"));
    EXPECT_EQ(port.sensor().config().param(SimConfig::Range), 0x400);
}

TEST_P(SimulatedPortTest, GarbageArrivesAsItsOwnChunkAfterTheReply)
{
    port.sensor().faults().garbage = true;
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    port.putString("P\r");
    // Two signals are awaited because the garbage must come separately: a receiver then sees a
    // complete reply first and stray bytes afterwards.
    ASSERT_TRUE(waitFor([&] { return spy.count() >= 2; }));
    EXPECT_EQ(spy.at(0).at(0).toByteArray(), QByteArray("0000\r"));
    EXPECT_EQ(spy.at(1).at(0).toByteArray(), SimFaults::garbageBytes());
}

TEST_P(SimulatedPortTest, SilentSensorSendsNothing)
{
    port.sensor().faults().silent = true;
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    port.putString("V\r");
    EXPECT_FALSE(waitFor([&] { return spy.count() > 0; }, 100));
    EXPECT_EQ(port.receivedLines().size(), 1) << "the command still reached the sensor";
}

TEST_P(SimulatedPortTest, ClosingDiscardsRepliesInFlight)
{
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    port.putString("V\r");
    // No events are processed between the put and the close, so the whole exchange is still
    // outstanding and nothing of it may surface later.
    port.close();
    EXPECT_FALSE(waitFor([&] { return spy.count() > 0; }, 100));
}

INSTANTIATE_TEST_SUITE_P(BothTimings, SimulatedPortTest,
                         ::testing::Values(SimulatedPort::Timing::Paced, SimulatedPort::Timing::Instant),
                         [](const auto &info) {
                             return std::string(info.param == SimulatedPort::Timing::Paced ? "Paced" : "Instant");
                         });

TEST(SimulatedPortBuffer, FreeRoomCountsQueuedBytesAndFullBufferThrows)
{
    SimulatedPort port;
    port.open();
    // With transmission stalled no byte leaves the buffer, which makes the free room exact: 4096 -
    // 4000 = 96.
    port.setTransmitStalled(true);
    EXPECT_EQ(port.outBuffFree(), 4096);
    port.putString(QByteArray(4000, 'x'));
    EXPECT_EQ(port.outBuffFree(), 96);
    // One byte more than fits is refused as a whole; the count of 96 afterwards shows that no part
    // of it was queued.
    EXPECT_THROW(port.putString(QByteArray(97, 'x')), LinkError);
    EXPECT_EQ(port.outBuffFree(), 96) << "a put that does not fit queues nothing";
    // 95 bytes and the carriage return use up the remaining 96, so the buffer can be filled to the
    // last byte and the next single character throws.
    port.putString(QByteArray(95, 'x'));
    port.putChar('\r');
    EXPECT_EQ(port.outBuffFree(), 0);
    EXPECT_THROW(port.putChar('\r'), LinkError);

    port.flushOutBuffer();
    EXPECT_EQ(port.outBuffFree(), 4096);
    // The queue held a complete line with its carriage return; after the flush the sensor must not
    // have seen it.
    EXPECT_TRUE(port.receivedLines().isEmpty());
}

TEST(SimulatedPortBuffer, StalledBytesGoOutWhenTransmissionResumes)
{
    SimulatedPort port;
    port.open();
    port.setTransmitStalled(true);
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    port.putString("P\r");
    EXPECT_FALSE(waitFor([&] { return spy.count() > 0; }, 50));
    // Resuming is enough to send what was queued; no further put is needed. The buffer is
    // completely free again once the reply has come.
    port.setTransmitStalled(false);
    EXPECT_TRUE(waitFor([&] { return spy.count() > 0; }));
    EXPECT_EQ(port.outBuffFree(), 4096);
}

TEST(SimulatedPortBuffer, ClosedPortRefusesEveryPutAndFlush)
{
    SimulatedPort port;
    // A port starts out closed, and the flushes are refused in that state just as the puts are.
    EXPECT_THROW(port.putChar('V'), LinkError);
    EXPECT_THROW(port.putString("V"), LinkError);
    EXPECT_THROW(port.flushInBuffer(), LinkError);
    EXPECT_THROW(port.flushOutBuffer(), LinkError);
}

TEST(SimulatedPortPacing, LinesAreStampedAtTheLineRate)
{
    SimulatedPort port;
    port.open();
    // Sent in a single put, so the two stamps differ only by time on the wire and not by delays
    // between calls. No timing is set here: the paced line is the default.
    port.putString("CalR0400\rC\r");
    ASSERT_TRUE(waitFor([&] { return port.receivedLines().size() == 2; }));
    const auto &lines = port.receivedLines();
    // "C\r" follows "CalR0400\r" by its two bytes on the wire.
    EXPECT_NEAR(lines.at(1).atMs - lines.at(0).atMs, 2 * 10.0 / 19200 * 1000, 0.01);
}

TEST(SimulatedPortPacing, ReplyComesAfterLatencyAndItsOwnWireTime)
{
    SimulatedPort port;
    port.setReplyLatencyMs(5);
    port.open();
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    double arrivedMs = 0;
    QObject::connect(&port, &SerialPort::bytesReceived, &port, [&] { arrivedMs = port.nowMs(); });
    port.putString("C\r");
    ASSERT_TRUE(waitFor([&] { return spy.count() > 0; }));
    const double sentMs = port.receivedLines().at(0).atMs;
    // The 55 bytes take about 28.65 ms at 10 bits each and 19200 baud. With the latency of 5 ms
    // the reply cannot be complete before about 33.65 ms, less 0.01 for rounding.
    EXPECT_GE(arrivedMs - sentMs, 5 + 55 * 10.0 / 19200 * 1000 - 0.01);
}

TEST(SimulatedPortPacing, InstantTimingStampsBackToBackLinesTogether)
{
    SimulatedPort port;
    port.setTiming(SimulatedPort::Timing::Instant);
    port.open();
    port.putString("CalR0400\rC\r");
    ASSERT_TRUE(waitFor([&] { return port.receivedLines().size() == 2; }));
    // On the paced line the gap would be about 1.04 ms, so a limit of 0.5 tells the two timings
    // apart.
    EXPECT_LT(port.receivedLines().at(1).atMs - port.receivedLines().at(0).atMs, 0.5);
}

TEST(SimulatedPortPacing, LateFaultHoldsTheReplyBack)
{
    SimulatedPort port;
    port.sensor().faults().extraLatencyMs = 300;
    port.open();
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    port.putString("V\r");
    // 150 ms is half the delay set above: still quiet here, answered in the second wait.
    EXPECT_FALSE(waitFor([&] { return spy.count() > 0; }, 150));
    EXPECT_TRUE(waitFor([&] { return spy.count() > 0; }));
}

struct PortCase {
    SimulatedPort::PortState state;
    // Separate from opens because a busy port exists and is listed as available, yet cannot be
    // opened.
    bool available;
    bool opens;
    // Compared only in the rows where opening fails.
    const char *error;
};

class SimulatedPortProbe : public ::testing::TestWithParam<PortCase> {};

TEST_P(SimulatedPortProbe, AvailabilityAndOpening)
{
    const PortCase &c = GetParam();
    SimulatedPort port;
    port.setPortState(3, c.state);
    EXPECT_EQ(port.isPortAvailable(3), c.available);
    // Outside the try block: choosing a number on a closed port must succeed even if that port is
    // absent, and the error appears at open().
    port.setPortNumber(3);
    if (c.opens) {
        EXPECT_NO_THROW(port.open());
        EXPECT_TRUE(port.isOpen());
    } else {
        try {
            port.open();
            ADD_FAILURE() << "open should fail";
        } catch (const LinkError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.error));
        }
        EXPECT_FALSE(port.isOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(States, SimulatedPortProbe, ::testing::Values(
    PortCase{SimulatedPort::PortState::Absent, false, false, "COM3 does not exist"},
    PortCase{SimulatedPort::PortState::Busy, true, false, "COM3 is in use"},
    PortCase{SimulatedPort::PortState::Empty, true, true, ""},
    PortCase{SimulatedPort::PortState::WithSensor, true, true, ""}),
    [](const auto &info) {
        // WithSensor leaves the switch and uses the return after it, so the function returns a
        // name on every path.
        switch (info.param.state) {
        case SimulatedPort::PortState::Absent:
            return std::string("Absent");
        case SimulatedPort::PortState::Busy:
            return std::string("Busy");
        case SimulatedPort::PortState::Empty:
            return std::string("Empty");
        case SimulatedPort::PortState::WithSensor:
            break;
        }
        return std::string("WithSensor");
    });

TEST(SimulatedPortProbeDefaults, OnlyPortOneExistsAndAnEmptyPortNeverAnswers)
{
    SimulatedPort port;
    EXPECT_TRUE(port.isPortAvailable(1));
    for (int n = 2; n <= 20; ++n)
        EXPECT_FALSE(port.isPortAvailable(n)) << n;

    // An empty port opens like one with a sensor and accepts the command; the lack of a reply is
    // the only difference seen here.
    port.setPortState(2, SimulatedPort::PortState::Empty);
    port.setTiming(SimulatedPort::Timing::Instant);
    port.setPortNumber(2);
    port.open();
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    port.putString("V\r");
    EXPECT_FALSE(waitFor([&] { return spy.count() > 0; }, 100));
}

TEST(SimulatedPortProbeDefaults, ChangingTheNumberReopensOnTheNewPort)
{
    SimulatedPort port;
    // Only port 1 exists by default, so port 4 has to be set up before the change of number can
    // succeed.
    port.setPortState(4, SimulatedPort::PortState::WithSensor);
    port.open();
    port.setPortNumber(4);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.portNumber(), 4);
    // With the port open, a change of number closes the old port before it opens the new one. Port
    // 5 does not exist, so the call throws and the port stays closed instead of returning to 4.
    EXPECT_THROW(port.setPortNumber(5), LinkError);
    EXPECT_FALSE(port.isOpen());
}

TEST(SimulatedPortUnplug, UnplugClosesAndReportsOnce)
{
    SimulatedPort port;
    // Set before open(), so that the disconnection happens by itself while the event loop runs,
    // without a call to unplug().
    port.sensor().faults().unplugAfterMs = 30;
    port.open();
    QSignalSpy failed(&port, &SerialPort::portFailed);
    ASSERT_TRUE(waitFor([&] { return failed.count() > 0; }));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.isPortAvailable(1));
    EXPECT_THROW(port.open(), LinkError);
    EXPECT_THROW(port.putChar('\r'), LinkError);
    ASSERT_TRUE(port.plugIn());
    // Put back to -1 before the port is opened again, so that the 30 ms set above no longer apply.
    port.sensor().faults().unplugAfterMs = -1;
    EXPECT_NO_THROW(port.open());
    // The refused open() and putChar() above report by exception only and add no further failure
    // signal.
    EXPECT_EQ(failed.count(), 1);
}

} // namespace
