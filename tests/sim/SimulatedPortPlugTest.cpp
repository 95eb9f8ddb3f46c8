// SPDX-License-Identifier: GPL-3.0-or-later
// Unplugging and plugging in the in-process port's sensor, and its reply latency.
#include "LinkError.h"
#include "SimOptions.h"
#include "SimSensorType.h"
#include "SimulatedPort.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The time the reply to one command line arrived after the line's carriage
/// return reached the sensor, and the reply; a negative time when none came.
struct TimedReply {
    // Stays negative when no reply came, so a test for an upper limit must first check that bytes
    // is not empty.
    double afterMs = -1;
    QByteArray bytes;
};

TimedReply sendLine(SimulatedPort &port, const QByteArray &line, int timeoutMs = 3000)
{
    // The spy is connected before the line is put, so that a reply cannot be missed.
    QSignalSpy spy(&port, &SerialPort::bytesReceived);
    double arrivedMs = -1;
    // The time is taken inside the signal and only for the first chunk. Reading the clock after
    // the wait would add the polling interval of qWaitFor to the measured delay.
    const QMetaObject::Connection stamp =
        QObject::connect(&port, &SerialPort::bytesReceived, &port, [&] {
            if (arrivedMs < 0)
                arrivedMs = port.nowMs();
        });
    // The count before the put is also the index the new line will get in receivedLines().
    const qsizetype before = port.receivedLines().size();
    port.putString(line + '\r');
    const bool arrived = QTest::qWaitFor([&] { return !spy.isEmpty(); }, timeoutMs);
    // The lambda refers to locals of this function, so it must be gone before the return; a late
    // reply would otherwise write to a variable that no longer exists.
    QObject::disconnect(stamp);
    TimedReply reply;
    // Covers the timeout and also bytes that came without a newly received line; at(before) below
    // needs that entry to exist.
    if (!arrived || port.receivedLines().size() <= before)
        return reply;
    reply.afterMs = arrivedMs - port.receivedLines().at(before).atMs;
    reply.bytes = spy.at(0).at(0).toByteArray();
    return reply;
}

/// A write gets no reply: wait until the sensor has the line.
void writeLine(SimulatedPort &port, const QByteArray &line)
{
    const qsizetype before = port.receivedLines().size();
    port.putString(line + '\r');
    // ASSERT leaves only this helper, which must return void for it. The calling test carries on
    // after a failure here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.receivedLines().size() > before; }, 3000)) << line.constData();
}

QByteArray rangeField(SimulatedPort &port)
{
    // Offset 10 is the third field of the configuration line. Without a reply the result is empty,
    // which compares unequal to any four digits.
    return sendLine(port, "C").bytes.mid(10, 4);
}

QByteArray factoryRange(const QByteArray &typeCode)
{
    // The type code must be one that find() knows, since its result is dereferenced unchecked.
    const quint16 range = SimSensorType::find(typeCode)->factoryConfig.param(SimConfig::Range);
    // Brings the number into the form of the configuration line: 1000 gives "3e8", then "3E8",
    // then "03E8".
    return QByteArray::number(range, 16).toUpper().rightJustified(4, '0');
}

struct PlugCase {
    const char *name;
    // Empty keeps the type of the sensor that was pulled out.
    QByteArray typeCode;
    // Empty keeps the identification if the type stays as well; with another type, that type's own
    // identification appears, as 200103 does for AAD.
    QByteArray sensorId;
    /// The identity reply after the plug-in, without its carriage return.
    QByteArray identity;
    // True if the changed configuration must survive the plug-in, false if the factory values of
    // the type are expected.
    bool sameSensor;
};

class SimulatedPortPlugIn : public ::testing::TestWithParam<PlugCase> {};

TEST_P(SimulatedPortPlugIn, UnpluggedPortIsGoneUntilTheSensorComesBack)
{
    const PlugCase &c = GetParam();
    SimulatedPort port;
    port.setTiming(SimulatedPort::Timing::Instant);
    port.open();
    // Marks this sensor: a range of 0400 after the plug-in shows that the same one came back.
    writeLine(port, "CalR0400");
    QSignalSpy failed(&port, &SerialPort::portFailed);

    port.unplug();
    // No event loop runs between the unplug and this line, so the signal must come from within
    // unplug() itself.
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(port.isOpen()) << "closed by the time the failure is reported";
    EXPECT_TRUE(port.isUnplugged());
    EXPECT_FALSE(port.isPortAvailable(1));
    EXPECT_THROW(port.open(), LinkError);
    EXPECT_THROW(port.putString("V\r"), LinkError);
    port.unplug();
    EXPECT_EQ(failed.count(), 1) << "a device vanishes only once";

    ASSERT_TRUE(port.plugIn(c.typeCode, c.sensorId));
    EXPECT_FALSE(port.isUnplugged());
    EXPECT_TRUE(port.isPortAvailable(1));
    EXPECT_FALSE(port.isOpen()) << "a plug-in does not open the port";
    ASSERT_NO_THROW(port.open());
    EXPECT_EQ(sendLine(port, "V").bytes, c.identity + '\r');
    // The expected type is cut from the identity, "AAD" in "2800,0112,08AAD,200103", because the
    // row's own type code may be empty.
    EXPECT_EQ(rangeField(port), c.sameSensor ? QByteArray("0400") : factoryRange(c.identity.mid(12, 3)));
    EXPECT_EQ(failed.count(), 1);
}

// Naming the type and identification already in place counts as the same sensor and keeps its
// configuration. A difference in either one gives a sensor with factory values.
INSTANTIATE_TEST_SUITE_P(Sensors, SimulatedPortPlugIn, ::testing::Values(
    PlugCase{"SameSensor", {}, {}, "2410,0204,02AAB,123456", true},
    PlugCase{"SameTypeAndIdentificationNamed", "AAB", "123456", "2410,0204,02AAB,123456", true},
    PlugCase{"AnotherIdentification", {}, "ABC-9", "2410,0204,02AAB,ABC-9", false},
    PlugCase{"AnotherType", "AAD", {}, "2800,0112,08AAD,200103", false},
    PlugCase{"AnotherTypeAndIdentification", "AAF", "P7", "2400,0204,02AAF,P7", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SimulatedPortPlug, UnplugOfAClosedPortReportsNothing)
{
    SimulatedPort port;
    QSignalSpy failed(&port, &SerialPort::portFailed);
    port.unplug();
    EXPECT_EQ(failed.count(), 0);
    // Written as try and catch instead of EXPECT_THROW because the message is compared too. An
    // unplugged port is reported in the same words as one that was absent from the start.
    try {
        port.open();
        ADD_FAILURE() << "an unplugged port opens";
    } catch (const LinkError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("COM1 does not exist"));
    }
    ASSERT_TRUE(port.plugIn());
    EXPECT_NO_THROW(port.open());
}

TEST(SimulatedPortPlug, RefusedPlugInLeavesThePortUnplugged)
{
    SimulatedPort port;
    port.unplug();
    // In order: an unknown type, 33 characters where 32 is the limit, a space, a tab, and a known
    // type in lower case.
    const std::pair<QByteArray, QByteArray> refused[] = {
        {"ZZZ", {}}, {{}, QByteArray(33, 'A')}, {{}, "two words"}, {{}, "tab\there"}, {"aab", {}},
    };
    for (const auto &[typeCode, sensorId] : refused) {
        EXPECT_FALSE(port.plugIn(typeCode, sensorId)) << typeCode.constData() << " " << sensorId.constData();
        EXPECT_FALSE(port.isPortAvailable(1));
    }
    // A refused plug-in must not alter the sensor that was pulled out, because a later plug-in
    // without arguments brings it back.
    EXPECT_EQ(port.sensor().identity().sensorId, QByteArray("123456"));
    EXPECT_TRUE(port.plugIn({}, QByteArray(32, 'A'))) << "32 characters fit";
}

TEST(SimulatedPortPlug, PlugInWhilePluggedInSwapsTheSensor)
{
    SimulatedPort port;
    port.setTiming(SimulatedPort::Timing::Instant);
    port.open();
    QSignalSpy failed(&port, &SerialPort::portFailed);
    ASSERT_TRUE(port.plugIn("AAD"));
    // Replacing a sensor on an open port goes through the same closing and failure report as
    // unplug(), so the user of the port has to open it again.
    EXPECT_EQ(failed.count(), 1) << "the sensor in place is pulled out first";
    EXPECT_FALSE(port.isOpen());
    port.open();
    EXPECT_EQ(sendLine(port, "V").bytes, QByteArray("2800,0112,08AAD,200103\r"));
}

TEST(SimulatedPortPlug, IdentificationWrittenBeforeTheUnplugStaysWithTheSensor)
{
    SimulatedPort port;
    port.setTiming(SimulatedPort::Timing::Instant);
    port.open();
    writeLine(port, "Piggy/LINE4-07");
    writeLine(port, "CalR0400");
    port.unplug();
    // Without arguments the sensor returns as it was, including the identification and range
    // written above, instead of with the values of its type.
    ASSERT_TRUE(port.plugIn());
    port.open();
    EXPECT_EQ(sendLine(port, "V").bytes, QByteArray("2410,0204,02AAB,LINE4-07\r"));
    EXPECT_EQ(rangeField(port), QByteArray("0400"));
}

class SimulatedPortLatency : public ::testing::TestWithParam<int> {};

TEST_P(SimulatedPortLatency, ReplyStartsNoEarlierThanTheLatencyAfterTheCommand)
{
    const int latencyMs = GetParam();
    // The latency goes through the command-line options on purpose, so that parsing and applyTo()
    // are covered along with the port.
    const SimOptions options = SimOptions::parse({QStringLiteral("--latency"), QString::number(latencyMs)});
    ASSERT_TRUE(options.error.isEmpty()) << qPrintable(options.error);
    SimulatedPort port;
    options.applyTo(port);
    EXPECT_EQ(port.replyLatencyMs(), latencyMs);
    port.open();
    const TimedReply reply = sendLine(port, "V");
    ASSERT_EQ(reply.bytes, QByteArray("2410,0204,02AAB,123456\r"));
    // The reply is handed over once its last byte is in, on top of the latency.
    EXPECT_GE(reply.afterMs, latencyMs + reply.bytes.size() * 10.0 / 19200 * 1000 - 0.01);
}

INSTANTIATE_TEST_SUITE_P(Milliseconds, SimulatedPortLatency, ::testing::Values(0, 40, 250),
                         [](const auto &info) { return "Latency" + std::to_string(info.param) + "ms"; });

TEST(SimulatedPortLatencyInstant, InstantTimingHasNoLatency)
{
    const SimOptions options = SimOptions::parse({QStringLiteral("--latency"), QStringLiteral("1000"),
                                                  QStringLiteral("--instant")});
    ASSERT_TRUE(options.error.isEmpty());
    SimulatedPort port;
    options.applyTo(port);
    port.open();
    const TimedReply reply = sendLine(port, "V");
    // Needed before the upper limit: a missing reply has afterMs at -1, which would pass as less
    // than 1000.
    ASSERT_FALSE(reply.bytes.isEmpty());
    EXPECT_LT(reply.afterMs, 1000);
}

TEST(SimulatedPortLatencyInstant, LateSensorIsLateOnAnInstantLineToo)
{
    SimulatedPort port;
    port.setTiming(SimulatedPort::Timing::Instant);
    // Unlike the reply latency, which instant timing leaves out, this delay belongs to the
    // sensor's faults and applies in both timings.
    port.sensor().faults().extraLatencyMs = 300;
    port.open();
    const TimedReply reply = sendLine(port, "V");
    ASSERT_FALSE(reply.bytes.isEmpty());
    EXPECT_GE(reply.afterMs, 300 - 0.01);
}

TEST(SimulatedPortLatencyInstant, RepliesLostAtCloseDoNotHoldTheNextOpenBack)
{
    SimulatedPort port;
    port.setReplyLatencyMs(0);
    port.sensor().faults().extraLatencyMs = 2000;
    port.open();
    port.putString("V\r");
    // The port is closed only once the sensor has the command, so that a reply due two seconds
    // later is already pending when it is discarded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !port.receivedLines().isEmpty(); }, 1000));
    port.close();
    // With the fault and the latency both at zero, only a leftover due time from the discarded
    // reply could still delay the next one.
    port.sensor().faults().extraLatencyMs = 0;
    port.open();
    const TimedReply reply = sendLine(port, "V");
    ASSERT_FALSE(reply.bytes.isEmpty());
    EXPECT_LT(reply.afterMs, 1000) << "the reply waited for one that was never sent";
}

} // namespace
