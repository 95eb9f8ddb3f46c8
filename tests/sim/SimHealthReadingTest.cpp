// SPDX-License-Identifier: GPL-3.0-or-later
// What the Health Check page would show from the simulator's live readings,
// for each simulator option that is meant to change one of its indicators.
#include "SimOptions.h"
#include "SimSensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// A "D" reply read the way the pages read it: fields at fixed places,
/// the two-coil position arithmetic in single precision, Position kept from
/// the previous reading when the signal is too small.
struct PageReading {
    // Signed once readLive has taken 0x10000 off values above 0x8000: F2B8 reads as -3400.
    int rawPosition = 0;
    // The coil, baseline, temperature and sum fields stay 0 for sensors without two coils, so
    // sensorFault and activatorInRange give meaningful answers for two-coil readings only.
    int coilA = 0;
    int coilB = 0;
    int baseline = 0;
    int temperatureCode = 0;
    int signalSum = 0;
    int position = 0;
    int strength = 0;
};

// A field that is not hexadecimal is recorded as a failure and read as 0, so the rest of the reply
// is still decoded.
int hexField(const QByteArray &reply, int from)
{
    bool ok = false;
    const int value = reply.mid(from, 4).toInt(&ok, 16);
    EXPECT_TRUE(ok) << "field at " << from << " of " << reply.constData();
    return value;
}

PageReading readLive(const QByteArray &reply, const SimSensor &sensor, int previousPosition = 0)
{
    const QByteArray text = reply.trimmed();
    // Five fields of four digits with a separator between them: 5 * 4 + 4 = 24, which puts the
    // fields at 0, 5, 10, 15 and 20.
    EXPECT_EQ(text.size(), 24) << text.constData();
    PageReading r;
    r.position = previousPosition;
    r.rawPosition = hexField(text, 0);
    if (r.rawPosition > 0x8000)
        r.rawPosition -= 0x10000;
    if (!sensor.type().isTwoCoil()) {
        r.position = r.rawPosition;
        return r;
    }
    r.coilA = hexField(text, 5);
    r.coilB = hexField(text, 10);
    r.baseline = hexField(text, 15);
    r.temperatureCode = hexField(text, 20);
    r.signalSum = r.coilA + r.coilB - r.baseline;
    if (sensor.type().kind == SimSensorType::Kind::Proximity) {
        r.position = r.coilA;
        return r;
    }
    // At a sum of 100 or less the ratio is not worked out: the position keeps its previous value
    // and the strength stays 0.
    if (r.signalSum > 100) {
        // The coil difference is corrected by how far the configured system offset lies from the
        // type's nominal one.
        const int d = (r.coilA - r.coilB) + (int(sensor.config().systemOffset) - sensor.type().nominalSystemOffset);
        const float q = float(d) / float(r.signalSum);
        // Kept in float and then cut towards zero; double precision could tip a result near a
        // whole number to the neighbouring count. With a difference of 200 and a sum of 1000 it is
        // 1638.4, giving 1638.
        const float scaled = q * 8192.0f;
        r.position = int(scaled);
        // The square term raises the strength away from the centre: position 8000 adds about 491
        // to the sum, which is why the off-centre cases expect more than the 1000 at position 0.
        r.strength = int(double(r.position * r.position) * 7.68e-6 + r.signalSum);
    }
    return r;
}

/// The activator window of the sensor models the application picks for each coil count.
struct ActivatorRange {
    int min = 0;
    int max = 0;
};

ActivatorRange activatorRange(const SimSensor &sensor)
{
    if (sensor.type().isTwoCoil())
        return {-7630, 7630};
    if (sensor.identity().coils == "04")
        return {-3410, 3410};
    return {0, 16384};
}

bool sensorFault(const PageReading &r)
{
    // A coil reading above 1750 is a fault by itself. A reading of 0 counts as one only while the
    // baseline is below 256.
    return r.coilA > 1750 || r.coilB > 1750 || (r.baseline < 256 && (r.coilA == 0 || r.coilB == 0));
}

bool activatorInRange(const PageReading &r, const ActivatorRange &range)
{
    // The sum is needed besides the window: with no activator the position stays at 0, which lies
    // inside the window.
    return range.min <= r.position && r.position <= range.max && r.signalSum >= 100;
}

std::string temperatureText(int code)
{
    // One step of the code is 0.355 degrees, and 534 stands for zero. Code 472 gives 22.01, then
    // 22.51 after the next line, and is shown as 22.
    double t = (534 - code) * 0.5 * 0.71;
    t = t > -1.0 ? t + 0.5 : t - 0.5;
    // The limit is applied after the half degree has been added or taken off, so -39.6 has become
    // -40.1 and already gives an empty text.
    return t >= -40.0 ? std::to_string(int(t)) + " deg C" : std::string();
}

SimSensor sensorFor(const char *commandLine)
{
    // Skipping empty parts turns an empty command line into no arguments at all, which leaves the
    // simulator at its defaults.
    const SimOptions options =
        SimOptions::parse(QString::fromLatin1(commandLine).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    EXPECT_TRUE(options.error.isEmpty()) << qPrintable(options.error);
    SimSensor sensor;
    options.applyTo(sensor);
    return sensor;
}

struct HealthCase {
    const char *label;
    const char *options;
    bool fault;
    bool inRange;
    // Both bounds are inclusive; 1 to 9999 means that any strength will do as long as there is
    // one.
    int strengthMin;
    int strengthMax;
    const char *temperature;
};

class SimHealthIndicators : public ::testing::TestWithParam<HealthCase> {};

TEST_P(SimHealthIndicators, LiveReadingTicksWhatTheOptionIsFor)
{
    const HealthCase &c = GetParam();
    SimSensor sensor = sensorFor(c.options);
    // Several cycles: the indicators hold for as long as the option is set.
    for (qint64 t = 0; t < 1000; t += 250) {
        // No previous position is passed on, so each cycle stands alone and a weak signal reads as
        // position 0.
        const PageReading r = readLive(sensor.handleLine("D", t), sensor);
        EXPECT_EQ(sensorFault(r), c.fault) << "t=" << t;
        EXPECT_EQ(activatorInRange(r, activatorRange(sensor)), c.inRange) << "t=" << t << " position " << r.position;
        EXPECT_GE(r.strength, c.strengthMin) << "t=" << t;
        EXPECT_LE(r.strength, c.strengthMax) << "t=" << t;
        EXPECT_EQ(temperatureText(r.temperatureCode), c.temperature) << "t=" << t;
    }
}

// None of these cases names a type, so they all run on the simulator's default sensor. A fault and
// a position out of range are separate indicators: the saturated coil is a fault in all three
// positions but leaves the window only at 7000. AbsentActivator expects a strength of exactly 0,
// because its sum never gets above 100.
INSTANTIATE_TEST_SUITE_P(Options, SimHealthIndicators, ::testing::Values(
    HealthCase{"Healthy", "", false, true, 1000, 1000, "22 deg C"},
    HealthCase{"Temperature85", "--temperature 85", false, true, 1000, 1000, "85 deg C"},
    HealthCase{"TemperatureMinus20", "--temperature -20", false, true, 1000, 1000, "-20 deg C"},
    HealthCase{"TemperatureMinus39", "--temperature -39", false, true, 1000, 1000, "-39 deg C"},
    HealthCase{"TemperatureMinus41Clears", "--temperature -41", false, true, 1000, 1000, ""},
    HealthCase{"OpenCoil", "--coil-fault open", true, false, 1, 9999, "22 deg C"},
    HealthCase{"OpenCoilOffCentre", "--coil-fault open --position 6000", true, false, 1, 9999, "22 deg C"},
    HealthCase{"SaturatedCoil", "--coil-fault saturated", true, true, 4000, 9999, "22 deg C"},
    HealthCase{"SaturatedCoilNearEnd", "--coil-fault saturated --position -7000", true, true, 4000, 9999, "22 deg C"},
    HealthCase{"SaturatedCoilFarEnd", "--coil-fault saturated --position 7000", true, false, 4000, 9999, "22 deg C"},
    HealthCase{"WeakActivator", "--activator weak", false, true, 101, 200, "22 deg C"},
    HealthCase{"WeakActivatorOffCentre", "--activator weak --position 3000", false, true, 101, 250, "22 deg C"},
    HealthCase{"AbsentActivator", "--activator absent", false, false, 0, 0, "22 deg C"},
    HealthCase{"PositionBeyondRange", "--position 8000", false, false, 1400, 1600, "22 deg C"},
    HealthCase{"PositionBeyondRangeBelow", "--position -8500", false, false, 1400, 1600, "22 deg C"},
    HealthCase{"PositionInsideRangeEnd", "--position 7550", false, true, 1400, 1500, "22 deg C"},
    HealthCase{"NoisyButHealthy", "--noise 40", false, true, 1000, 1010, "22 deg C"}),
    [](const ::testing::TestParamInfo<HealthCase> &info) { return std::string(info.param.label); });

/// Positions of still activators just inside and beyond each linear type's
/// activator window, read as the pages read them.
struct RangeCase {
    const char *label;
    const char *options;
    bool inRange;
};

class SimActivatorWindow : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SimActivatorWindow, StillPositionCanLeaveTheWindow)
{
    const RangeCase &c = GetParam();
    SimSensor sensor = sensorFor(c.options);
    const PageReading r = readLive(sensor.handleLine("D", 0), sensor);
    const ActivatorRange range = activatorRange(sensor);
    // Compares the position alone. activatorInRange would reject every four-coil and rotary
    // reading, whose signal sum stays 0.
    EXPECT_EQ(range.min <= r.position && r.position <= range.max, c.inRange) << r.position;
}

// The positions lie on both sides of the limits: 7500 and 7800 around 7630, -3400 and 3420 around
// 3410. The rotary window covers the whole turn, so 16383 is still inside.
INSTANTIATE_TEST_SUITE_P(Types, SimActivatorWindow, ::testing::Values(
    RangeCase{"TwoCoil60mmInside", "--type AAA --position 7500", true},
    RangeCase{"TwoCoil60mmBeyond", "--type AAA --position 7800", false},
    RangeCase{"TwoCoil25mmBeyondBelow", "--type AAB --position -7800", false},
    RangeCase{"FourCoilInside", "--type AAC --position -3400", true},
    RangeCase{"FourCoilBeyond", "--type AAC --position 3420", false},
    RangeCase{"FourCoilBeyondBelow", "--type AAC --position -3600", false},
    RangeCase{"RotaryAlwaysInside", "--type AAD --position 16383", true}),
    [](const ::testing::TestParamInfo<RangeCase> &info) { return std::string(info.param.label); });

/// The environmental test's figure: 100 still readings, their RMS deviation
/// in percent of 16384 counts, with two decimals.
std::string noiseFigure(SimSensor &sensor)
{
    // Kept for a second pass, since the deviations need the mean of all samples.
    std::vector<double> samples;
    double sum = 0.0;
    int position = 0;
    for (int i = 0; i < 100; ++i) {
        // The page waits 100 ms after each reply, and a reply takes a few more.
        position = readLive(sensor.handleLine("D", qint64(i) * 112), sensor, position).position;
        samples.push_back(position);
        sum += position;
    }
    // One hundredth for the 100 readings of the loop; this factor and the 1/99 below must change
    // together with that count.
    const double mean = sum * 0.01;
    double squares = 0.0;
    for (double s : samples)
        squares += (s - mean) * (s - mean);
    // Divides by one less than the number of readings, as for a sample's standard deviation.
    const double rms = std::sqrt(squares * (1.0 / 99.0));
    char text[32];
    // The factor is 100 / 16384, so an RMS deviation of 50 counts prints as 0.31.
    std::snprintf(text, sizeof text, "%.2f", rms * 0.006103515625);
    return text;
}

struct NoiseCase {
    const char *label;
    const char *options;
    double figureMin;
    double figureMax;
};

class SimEnvironmentalTest : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(SimEnvironmentalTest, NoiseShowsInTheFigure)
{
    const NoiseCase &c = GetParam();
    SimSensor sensor = sensorFor(c.options);
    // The figure is read back from its printed text, so it carries two decimals, and a bound of
    // 0.0 accepts anything below 0.005.
    const double figure = std::stod(noiseFigure(sensor));
    EXPECT_GE(figure, c.figureMin);
    EXPECT_LE(figure, c.figureMax);
    SimSensor again = sensorFor(c.options);
    // The first sensor has already been through one run and the second has not. Equal figures
    // therefore also require that an earlier run leaves no trace in the noise when the times start
    // again from 0.
    EXPECT_EQ(noiseFigure(again), noiseFigure(sensor)) << "the same seed repeats the run";
}

// Noise σ counts gives about σ × 100 / 16384 percent: 50 counts about 0.31.
INSTANTIATE_TEST_SUITE_P(Levels, SimEnvironmentalTest, ::testing::Values(
    NoiseCase{"StillWithoutNoise", "", 0.0, 0.0},
    NoiseCase{"StillOffCentreWithoutNoise", "--position 2500", 0.0, 0.0},
    NoiseCase{"Noise50", "--noise 50", 0.25, 0.37},
    NoiseCase{"Noise50OtherSeed", "--noise 50 --seed 99", 0.25, 0.37},
    NoiseCase{"Noise200", "--noise 200", 1.05, 1.40},
    NoiseCase{"Noise50FourCoil", "--type AAC --noise 50", 0.25, 0.37}),
    [](const ::testing::TestParamInfo<NoiseCase> &info) { return std::string(info.param.label); });

TEST(SimEnvironmentalTestSeed, AnotherSeedGivesAnotherRun)
{
    SimSensor one = sensorFor("--noise 50 --seed 1");
    SimSensor two = sensorFor("--noise 50 --seed 2");
    std::vector<QByteArray> a;
    std::vector<QByteArray> b;
    for (qint64 t = 0; t < 2000; t += 100) {
        a.push_back(one.handleLine("D", t));
        b.push_back(two.handleLine("D", t));
    }
    // The raw replies are compared, not the figure: two seeds may well round to the same two
    // decimals, while one differing reply out of twenty is enough here.
    EXPECT_NE(a, b);
}

} // namespace
