// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimSensor.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>
#include <string>

namespace {

// Checks that the simulated sensor tells one coherent story about its activator: the still or
// sweeping position, the coil counts in the "D" reply, the "P" reply, the data line, the output
// count and the switch. The tests set up an activator and a configuration, then pass the moment in
// as milliseconds, so sweeps and noise run without waiting. parseLive cuts a "D" reply into this
// struct, and positionFromCoils works the position back out of it. Calibration commands and the
// switch keep state inside a sensor, so the order of calls within a test matters.
struct LiveFields {
    int raw = 0;
    int a = 0;
    int b = 0;
    int baseline = 0;
    int temperature = 0;
};

// A reply is five fields of four hex digits, each followed by one more character, which makes 25.
// A wrong size is reported but parsing goes on, and a field that does not parse becomes 0.
LiveFields parseLive(const QByteArray &reply)
{
    EXPECT_EQ(reply.size(), 25) << reply.constData();
    auto field = [&](int from) { return reply.mid(from, 4).toInt(nullptr, 16); };
    LiveFields f{field(0), field(5), field(10), field(15), field(20)};
    // The first field carries a signed position in 16 bits: F448 parses as 62536, and taking off
    // 65536 gives -3000.
    if (f.raw > 0x8000)
        f.raw -= 0x10000;
    return f;
}

/// How the coil readings are turned back into a position by whoever reads them.
int positionFromCoils(const LiveFields &f, int systemOffset, int nominal)
{
    // The caller must pass readings whose sum is not zero, since it is the divisor below.
    const int sum = f.a + f.b - f.baseline;
    const int d = (f.a - f.b) + (systemOffset - nominal);
    const float q = float(d) / float(sum);
    // A quotient of 1 stands for 8192. With a difference of 100 and a sum of 800 the result is
    // 0.125 * 8192 = 1024; the cast drops any fraction towards zero.
    return int(q * 8192.0f);
}

TEST(SimActivator, StillPositionIsClampedToTheTravel)
{
    SimActivator a;
    a.setTravel(-100, 100, false);
    a.setPosition(50);
    EXPECT_EQ(a.positionAt(12345), 50);
    a.setPosition(500);
    EXPECT_EQ(a.positionAt(0), 100);
}

TEST(SimActivator, SweepRunsEndToEndAndBack)
{
    SimActivator a;
    a.setTravel(-1000, 1000, false);
    a.setPeriodMs(1000);
    a.setMotion(SimActivator::Motion::Sweep);
    // Half a period covers the 2000 counts of travel, so the position moves 4 counts per ms: at
    // 250 ms it is -1000 + 4 * 250 = 0. The 1500 ms entry is 500 ms into the second cycle.
    const std::pair<qint64, int> expected[] = {{0, -1000}, {250, 0}, {500, 1000}, {750, 0}, {1000, -1000}, {1500, 1000}};
    for (const auto &[t, p] : expected)
        EXPECT_EQ(a.positionAt(t), p) << "t=" << t;
    // A step of 7 does not divide the period, so the three cycles are sampled at different phases.
    for (qint64 t = 0; t < 3000; t += 7) {
        EXPECT_GE(a.positionAt(t), -1000);
        EXPECT_LE(a.positionAt(t), 1000);
    }
}

TEST(SimActivator, RotarySweepWrapsAtTheEndOfTheTurn)
{
    SimActivator a;
    a.setTravel(0, 16383, true);
    a.setPeriodMs(1000);
    a.setMotion(SimActivator::Motion::Sweep);
    EXPECT_EQ(a.positionAt(0), 0);
    // Half a period is half a turn. A sweep that ran back and forth would already be at the far
    // end here.
    EXPECT_EQ(a.positionAt(500), 8192);
    EXPECT_LE(a.positionAt(999), 16383);
    EXPECT_EQ(a.positionAt(1000), 0);
}

struct CoilCase {
    const char *label;
    int position;
    int systemOffset;
    // Defaults to a normal activator, so just the weak rows need to name it.
    SimActivator::Presence presence = SimActivator::Presence::Present;
};

class SimCoilModel : public ::testing::TestWithParam<CoilCase> {};

TEST_P(SimCoilModel, CoilReadingsGiveThePositionBack)
{
    const CoilCase &c = GetParam();
    SimSensor sensor("AAB");
    // The register is one byte, so the offsets in the table have to stay within 0 to 255.
    sensor.config().systemOffset = quint8(c.systemOffset);
    sensor.activator().setPresence(c.presence);
    sensor.activator().setPosition(c.position);
    const LiveFields f = parseLive(sensor.handleLine("D", 0));
    // This sum sets how fine the position can be. At 1000 counts, one count of coil difference is
    // worth 8.192, so the tolerance below comes to 9.192; the extra 1 leaves room for truncation.
    const int signal = f.a + f.b - f.baseline;
    // The match can be exact because no noise is set on this sensor.
    EXPECT_EQ(f.raw, c.position);
    EXPECT_EQ(signal, sensor.signalSum());
    // Whole coil counts: the position comes back to within one coil count's worth.
    EXPECT_NEAR(positionFromCoils(f, c.systemOffset, sensor.type().nominalSystemOffset), c.position,
                8192.0 / signal + 1.0);
    // The same 100 is the upper bound when the activator is absent, in
    // NoActivatorGivesWeakSignalAndDropoutOutput, so the two cases cannot overlap.
    EXPECT_GT(signal, 100) << "an activator in place is seen";
    EXPECT_LE(f.a, 1750);
    EXPECT_LE(f.b, 1750);
    EXPECT_GE(f.baseline, 256);
}

// The rows at 8500 and -9000 lie past 8192, where the coil difference is larger than the sum: 9000
// / 8192 is about 1.1. Labels become part of the test names, so they must be unique and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AcrossTheTravel, SimCoilModel, ::testing::Values(
    CoilCase{"Centre", 0, 128}, CoilCase{"Quarter", 4096, 128}, CoilCase{"MinusQuarter", -4096, 128},
    CoilCase{"TravelEnd", 7000, 128}, CoilCase{"OtherTravelEnd", -7000, 128},
    CoilCase{"BeyondTheWindow", 8500, 128}, CoilCase{"SpanEnd", -9000, 128},
    CoilCase{"LowFactor", 1234, 32}, CoilCase{"HighFactor", -2500, 200},
    CoilCase{"WeakCentre", 0, 128, SimActivator::Presence::Weak},
    CoilCase{"WeakTravelEnd", 7000, 128, SimActivator::Presence::Weak},
    CoilCase{"WeakHighFactor", -3000, 200, SimActivator::Presence::Weak}),
    [](const ::testing::TestParamInfo<CoilCase> &info) { return std::string(info.param.label); });

// A still position may go half the span to either side of zero. 18000 gives ±9000, so -12000 is
// held at -9000; 7200 gives ±3600, so 3500 stays although the travel ends at 3000, and 4000 is
// held at 3600. SweepStaysWithinTheConfiguredTravel covers the sweep.
TEST(SimActivator, StillPositionReachesBeyondTheTravelButTheSweepDoesNot)
{
    SimSensor sensor("AAB"); // travel ±7000, position span 18000
    sensor.activator().setPosition(8800);
    EXPECT_EQ(sensor.positionAt(0), 8800);
    sensor.activator().setPosition(-12000);
    EXPECT_EQ(sensor.positionAt(0), -9000);
    SimSensor fourCoil("AAC"); // travel ±3000, span 7200
    fourCoil.activator().setPosition(3500);
    EXPECT_EQ(fourCoil.positionAt(0), 3500);
    fourCoil.activator().setPosition(4000);
    EXPECT_EQ(fourCoil.positionAt(0), 3600);
}

/// Options under which "D", "P" and the data line of one moment must tell the same position.
struct ConsistencyCase {
    const char *label;
    const char *type;
    int position;
    double noise;
    SimSensor::CoilFault fault;
    SimActivator::Presence presence;
    /// The coils are whole counts, so the position they give can differ by this much.
    int coilTolerance;
};

class SimReplyConsistency : public ::testing::TestWithParam<ConsistencyCase> {};

// Asks for each kind of reply at the same moment and compares them. Noise and coil faults may move
// the reading away from the set position, so the reading in "D" is the reference, not the position
// in the table.
TEST_P(SimReplyConsistency, RepliesOfOneMomentTellOnePosition)
{
    const ConsistencyCase &c = GetParam();
    SimSensor sensor(c.type);
    sensor.activator().setPosition(c.position);
    sensor.activator().setPresence(c.presence);
    sensor.noise().setSigma(c.noise);
    sensor.setCoilFault(c.fault);
    int distinct = 0;
    int previous = 0;
    // Gives 82 moments, the last at 2997 ms.
    for (qint64 t = 0; t < 3000; t += 37) {
        const LiveFields f = parseLive(sensor.handleLine("D", t));
        const QByteArray p = sensor.handleLine("P", t);
        // Stops the row here on failure, because the next line cuts off the last character as the
        // carriage return.
        ASSERT_TRUE(p.endsWith('\r'));
        // The digits are read as unsigned and then narrowed, so codes from 8000 hex up turn
        // negative.
        const int switchReading = qint16(p.chopped(1).toUInt(nullptr, 16));
        EXPECT_EQ(switchReading, f.raw) << "t=" << t;
        // The two-coil formula fits just these types, so coilTolerance has no effect in the rows
        // of other types.
        if (sensor.type().isTwoCoil() && sensor.type().kind == SimSensorType::Kind::Linear) {
            EXPECT_NEAR(positionFromCoils(f, sensor.config().systemOffset, sensor.type().nominalSystemOffset), f.raw,
                        c.coilTolerance) << "t=" << t;
        }
        // The data line is what a clean sensor standing at that position sends.
        SimSensor clean(c.type);
        // A faulted coil can read past 8192 and noise adds to that, so the reach is opened wide;
        // otherwise the clean sensor would clamp the reading it is meant to reproduce.
        clean.activator().setReach(-32767, 32767);
        clean.activator().setPosition(f.raw);
        clean.activator().setPresence(c.presence);
        EXPECT_EQ(sensor.handleLine("", t), clean.handleLine("", t)) << "t=" << t;
        // Counts changes from one moment to the next, not different values. The first reading
        // counts too unless it is 0.
        distinct += f.raw != previous;
        previous = f.raw;
    }
    // Without noise a still activator has no reason to change its reading, so the check is for
    // noisy rows.
    if (c.noise > 0) {
        EXPECT_GT(distinct, 40) << "the noise moves the reading";
    }
}

// By the 8192 / sum + 1 estimate used above, a tolerance of 9 suits a coil sum of 1024, while the
// 70 of the weak row suits a sum of about 119.
INSTANTIATE_TEST_SUITE_P(Options, SimReplyConsistency, ::testing::Values(
    ConsistencyCase{"Noisy", "AAB", 1500, 60.0, SimSensor::CoilFault::None, SimActivator::Presence::Present, 9},
    ConsistencyCase{"NoisyWeak", "AAB", -2000, 60.0, SimSensor::CoilFault::None, SimActivator::Presence::Weak, 70},
    ConsistencyCase{"NoisyOpenCoil", "AAB", 500, 60.0, SimSensor::CoilFault::Open, SimActivator::Presence::Present, 0},
    ConsistencyCase{"SaturatedCoil", "AAA", -3000, 0.0, SimSensor::CoilFault::Saturated, SimActivator::Presence::Present, 0},
    ConsistencyCase{"NoisySaturatedCoil", "AAB", 3000, 60.0, SimSensor::CoilFault::Saturated, SimActivator::Presence::Present, 0},
    ConsistencyCase{"NoisyFourCoil", "AAC", 1000, 60.0, SimSensor::CoilFault::None, SimActivator::Presence::Present, 0},
    ConsistencyCase{"NoisyRotary", "AAD", 50, 60.0, SimSensor::CoilFault::None, SimActivator::Presence::Present, 0},
    ConsistencyCase{"NoisyProximity", "AAF", 800, 60.0, SimSensor::CoilFault::None, SimActivator::Presence::Present, 0}),
    [](const ::testing::TestParamInfo<ConsistencyCase> &info) { return std::string(info.param.label); });

TEST(SimModel, FaultedCoilsLeaveTheWindowOrTheRange)
{
    // An open coil: B reads nothing, the baseline drops; the sensor's own
    // arithmetic then puts the activator past the end of the coils.
    SimSensor open("AAB");
    open.setCoilFault(SimSensor::CoilFault::Open);
    const LiveFields o = parseLive(open.handleLine("D", 0));
    EXPECT_EQ(o.b, 0);
    EXPECT_EQ(o.baseline, SimSensor::OpenCoilBaseline);
    // With B at 0 the difference is A alone, while the sum is A less the baseline. At the nominal
    // offset a positive baseline therefore makes the quotient exceed 1, which is past 8192.
    EXPECT_GT(o.raw, 8192);
    // A saturated coil reads full scale.
    SimSensor saturated("AAB");
    saturated.setCoilFault(SimSensor::CoilFault::Saturated);
    EXPECT_EQ(parseLive(saturated.handleLine("D", 0)).a, SimSensor::SaturatedCoil);
}

TEST(SimModel, NoActivatorGivesWeakSignalAndDropoutOutput)
{
    SimSensor sensor("AAA");
    // 291 lies between the output limits of this type, so neither limit could pass for the dropout
    // level.
    sensor.config().setParam(SimConfig::DropoutLevel, 0x0123);
    sensor.activator().setPresent(false);
    const LiveFields f = parseLive(sensor.handleLine("D", 0));
    EXPECT_LE(f.a + f.b - f.baseline, 100);
    EXPECT_EQ(sensor.outputCountAt(0), 0x0123);
}

TEST(SimModel, TemperatureCodeReadsBackAsTheTemperature)
{
    SimSensor sensor;
    for (int degrees : {-20, 0, 22, 60}) {
        sensor.setTemperatureC(degrees);
        // One code step is 0.355 degrees, so a whole code cannot hit each degree exactly. For 22
        // degrees the nearest is 62 steps below 534, code 472, which reads back as 22.01.
        const double t = (534 - sensor.temperatureCode()) * 0.5 * 0.71;
        EXPECT_NEAR(t, degrees, 0.5) << degrees;
    }
}

TEST(SimModel, FourCoilAndRotaryReportThePositionFirst)
{
    SimSensor linear4("AAC");
    linear4.activator().setPosition(-3000);
    // -3000 in 16-bit two's complement is 62536, or F448 hex.
    EXPECT_EQ(linear4.handleLine("D", 0).left(4), QByteArray("F448"));
    SimSensor rotary("AAD");
    rotary.activator().setPosition(12000);
    EXPECT_EQ(rotary.handleLine("D", 0).left(4), QByteArray("2EE0"));
    EXPECT_EQ(rotary.handleLine("P", 0), QByteArray("2EE0\r"));
}

TEST(SimModel, ProximityPositionIsTheFirstCoil)
{
    SimSensor sensor("AAF");
    sensor.activator().setPosition(800);
    EXPECT_EQ(parseLive(sensor.handleLine("D", 0)).a, 800);
}

TEST(SimModel, OutputRunsBetweenTheLimitsAndReverses)
{
    SimSensor sensor("AAA"); // span 18000, limits 40..983
    const int bottom = sensor.config().param(SimConfig::BottomOutputLimit);
    const int top = sensor.config().param(SimConfig::TopOutputLimit);
    // Widens the travel to the full span, so the positions tested reach both output limits.
    sensor.activator().setTravel(-9000, 9000, false);
    // The middle is rounded up: (40 + 983 + 1) / 2 = 512.
    const std::pair<int, int> cases[] = {{-9000, bottom}, {0, (bottom + top + 1) / 2}, {9000, top}};
    for (const auto &[p, out] : cases) {
        sensor.activator().setPosition(p);
        EXPECT_EQ(sensor.outputCountAt(0), out) << p;
    }
    sensor.handleLine("Cal#0401", 0); // ReverseOutput
    sensor.activator().setPosition(9000);
    EXPECT_EQ(sensor.outputCountAt(0), bottom);
}

TEST(SimModel, DataLineCarriesScaledSerialOutputAndOutputIn1024ths)
{
    SimSensor sensor("AAA"); // Range 1000, divisor 8.3984375: ±119 at the ends
    sensor.activator().setTravel(-9000, 9000, false);
    sensor.activator().setPosition(9000);
    EXPECT_EQ(sensor.handleLine("", 0), QByteArray("119,+0983\r"));
    sensor.activator().setPosition(-4500);
    // Half of 1000 / 8.3984375 is 59.53, which rounds to 60.
    EXPECT_EQ(sensor.handleLine("", 0).left(4), QByteArray("-60,"));
    // 1194 hex is 4500, which cancels the position of -4500 and brings the serial value to 0.
    sensor.handleLine("CalS1194", 0); // Shift 4500 moves the output up by a quarter span
    EXPECT_EQ(sensor.handleLine("", 0).left(2), QByteArray("0,"));

    SimSensor rotary("AAD"); // 360 degrees over 0..1023
    // 8192 of 16384 counts is half a turn, and half of 1024 is 512 in both fields.
    rotary.activator().setPosition(8192);
    EXPECT_EQ(rotary.handleLine("", 0), QByteArray("512,+0512\r"));
}

struct SwitchCase {
    const char *type;
    int high;
    int low;
    bool reverseSwitch;
    int position;
    bool closed;
};

class SimSwitchModel : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SimSwitchModel, SwitchFollowsTheSwitchPoints)
{
    const SwitchCase &c = GetParam();
    SimSensor sensor(c.type);
    // The levels are stored as unsigned words, so -600 goes in as 64936.
    sensor.config().setParam(SimConfig::HighProximityLevel, quint16(c.high));
    sensor.config().setParam(SimConfig::LowProximityLevel, quint16(c.low));
    // Replaces the whole mode byte, so no other mode bit can influence the result.
    sensor.config().modeByte = c.reverseSwitch ? 0x20 : 0x00;
    sensor.activator().setPosition(c.position);
    EXPECT_EQ(sensor.switchClosedAt(0), c.closed);
    // Both sides are unsigned here: -900 is sent as 64636. Neither the switch points nor the
    // reversal may alter this reply.
    EXPECT_EQ(sensor.handleLine("P", 0).chopped(1).toInt(nullptr, 16), quint16(c.position));
}

// With 600 and 400 the switch is closed at 300 and open at 700; with 600 and -600 the closed side
// is the upper one. Position 1500 lies between 1000 and 9000, so those rows pin what a new sensor
// reports before either point has been passed.
INSTANTIATE_TEST_SUITE_P(Levels, SimSwitchModel, ::testing::Values(
    SwitchCase{"AAA", 600, 400, false, 300, true}, SwitchCase{"AAA", 600, 400, false, 700, false},
    SwitchCase{"AAA", 600, 400, true, 300, false}, SwitchCase{"AAA", 600, 400, true, 700, true},
    SwitchCase{"AAA", 600, -600, false, 900, true}, SwitchCase{"AAA", 600, -600, false, -900, false},
    SwitchCase{"AAD", 1000, 9000, false, 9100, true}, SwitchCase{"AAD", 1000, 9000, false, 1500, false},
    SwitchCase{"AAD", 1000, 9000, true, 1500, true}),
    [](const auto &info) {
        // Test names cannot hold a minus sign, so it is spelled out, as in
        // AAAHigh600LowMinus600AtMinus900.
        const SwitchCase &c = info.param;
        return std::string(c.type) + "High" + std::to_string(c.high) + "Low" + (c.low < 0 ? "Minus" : "")
            + std::to_string(std::abs(c.low)) + (c.reverseSwitch ? "Reversed" : "") + "At"
            + (c.position < 0 ? "Minus" : "") + std::to_string(std::abs(c.position));
    });

// Position 500 is tested twice at the same moment with opposite results, so the path taken to it
// decides the state, not the time.
TEST(SimSwitchModelHold, StateHoldsBetweenThePoints)
{
    SimSensor sensor("AAA"); // closes below 400, opens above 600
    sensor.activator().setPosition(300);
    EXPECT_TRUE(sensor.switchClosedAt(0));
    sensor.activator().setPosition(500);
    EXPECT_TRUE(sensor.switchClosedAt(0));
    sensor.activator().setPosition(700);
    EXPECT_FALSE(sensor.switchClosedAt(0));
    sensor.activator().setPosition(500);
    EXPECT_FALSE(sensor.switchClosedAt(0));
}

TEST(SimModel, SweepStaysWithinTheConfiguredTravel)
{
    // Takes the travel limits from the type table, so a type added there is covered without a
    // change here.
    for (const SimSensorType &type : SimSensorType::all()) {
        SimSensor sensor(type.typeCode);
        sensor.activator().setMotion(SimActivator::Motion::Sweep);
        for (qint64 t = 0; t < 20000; t += 113) {
            const int p = sensor.positionAt(t);
            EXPECT_GE(p, type.travelLow) << type.typeCode.constData();
            EXPECT_LE(p, type.travelHigh) << type.typeCode.constData();
        }
    }
}

} // namespace
