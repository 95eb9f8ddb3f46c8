// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowName.h"
#include "SimOptions.h"
#include "SimSensor.h"
#include "SimulatedPort.h"

#include <gtest/gtest.h>

namespace {

// Checks how option text becomes simulator settings, from a command line or from an environment
// variable. The text is parsed into a SimOptions, whose error is empty when the text was accepted;
// applyTo then carries the values to a sensor or to an in-process port. This helper splits at
// spaces and knows no quotes, so a value in these lines cannot contain a space. Limits are tested
// from both sides, with the last accepted value in one test and a refused one in another.
QStringList args(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST(SimOptions, AcceptedCommandLinesConfigureTheSensor)
{
    // --fault may be given several times, and each use adds to the earlier ones instead of
    // replacing them.
    const SimOptions o = SimOptions::parse(args(
        "--type AAE --short-identity --motion sweep --position 100 --fault garbage --fault drop=4 --fault late --instant --log"));
    ASSERT_TRUE(o.error.isEmpty()) << qPrintable(o.error);
    SimSensor sensor;
    o.applyTo(sensor);
    EXPECT_EQ(sensor.identity().typeCode, QByteArray("AAE"));
    EXPECT_TRUE(sensor.shortIdentity());
    EXPECT_EQ(sensor.activator().motion(), SimActivator::Motion::Sweep);
    EXPECT_EQ(sensor.activator().stillPosition(), 100);
    EXPECT_TRUE(sensor.faults().garbage);
    EXPECT_EQ(sensor.faults().dropEveryNth, 4);
    EXPECT_GT(sensor.faults().extraLatencyMs, 2000);
    // Checked on the options themselves, as are the unplug, silent and error settings below.
    EXPECT_TRUE(o.instant);
    EXPECT_TRUE(o.log);

    const SimOptions u = SimOptions::parse(args("--fault unplug-after=1500 --fault silent --fault error"));
    ASSERT_TRUE(u.error.isEmpty());
    EXPECT_EQ(u.unplugAfterMs, 1500);
    EXPECT_TRUE(u.silent);
    EXPECT_TRUE(u.errorReply);
    EXPECT_TRUE(SimOptions::parse(args("--help")).help);
}

TEST(SimOptions, ReadingOptionsReachTheSensor)
{
    // The value -35 starts with a dash and must still be taken as the temperature, not as another
    // option.
    const SimOptions o = SimOptions::parse(args(
        "--type AAI --temperature -35 --coil-fault saturated --activator weak --noise 12.5 --seed 77 --position 8200"));
    ASSERT_TRUE(o.error.isEmpty()) << qPrintable(o.error);
    SimSensor sensor;
    o.applyTo(sensor);
    EXPECT_EQ(sensor.temperatureC(), -35);
    EXPECT_EQ(sensor.coilFault(), SimSensor::CoilFault::Saturated);
    EXPECT_EQ(sensor.activator().presence(), SimActivator::Presence::Weak);
    EXPECT_EQ(sensor.noise().sigma(), 12.5);
    EXPECT_EQ(sensor.noise().seed(), 77u);
    EXPECT_EQ(sensor.activator().positionAt(0), 8200) << "beyond the travel, within the span";

    // The defaults leave a healthy, quiet sensor at room temperature.
    SimSensor fresh;
    SimOptions().applyTo(fresh);
    EXPECT_EQ(fresh.temperatureC(), 22);
    EXPECT_EQ(fresh.coilFault(), SimSensor::CoilFault::None);
    EXPECT_EQ(fresh.activator().presence(), SimActivator::Presence::Present);
    EXPECT_EQ(fresh.noise().sigma(), 0.0);
    // Holds the outermost accepted temperatures, 189 and -273; BadCommandLinesAreRefused has 190
    // and -274, one step further out.
    for (const char *line : {"--coil-fault open", "--coil-fault none", "--activator absent", "--activator present",
                             "--temperature 189", "--temperature -273", "--noise 0", "--noise 8192", "--seed 0"})
        EXPECT_TRUE(SimOptions::parse(args(line)).error.isEmpty()) << line;
}

TEST(SimOptions, ListenTakesANetworkAddressWithAnyPort)
{
    struct Case {
        const char *line;
        const char *listen;
        const char *error;
    };
    const Case cases[] = {
        {"--listen rfc2217://127.0.0.1:0", "rfc2217://127.0.0.1:0", ""},
        {"--listen socket://localhost:4001", "socket://localhost:4001", ""},
        {"--listen", "", "--listen needs rfc2217://HOST:PORT or socket://HOST:PORT"},
    };
    for (const Case &c : cases) {
        const SimOptions o = SimOptions::parse(args(c.line));
        EXPECT_EQ(o.listen, QLatin1String(c.listen)) << c.line;
        EXPECT_EQ(o.error, QLatin1String(c.error)) << c.line;
    }
    // A name that is not a network address to listen on is refused with the reason.
    for (const char *line : {"--listen socket://127.0.0.1", "--listen /dev/pts/3", "--listen telnet://h:23"}) {
        const SimOptions o = SimOptions::parse(args(line));
        EXPECT_TRUE(o.error.startsWith(QLatin1String("--listen: "))) << line << ": " << o.error.toStdString();
    }
}

/// Sets the environment variable for one test and puts back what was there.
class SimOptionsEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept apart from the value because qgetenv returns an empty array both for an unset
        // variable and for an empty one.
        m_had = qEnvironmentVariableIsSet(SimOptions::EnvironmentVariable);
        m_saved = qgetenv(SimOptions::EnvironmentVariable);
    }
    // Runs even when an ASSERT ends the test early, so a changed variable does not leak into later
    // tests.
    void TearDown() override
    {
        if (m_had)
            qputenv(SimOptions::EnvironmentVariable, m_saved);
        else
            qunsetenv(SimOptions::EnvironmentVariable);
    }
    static void set(const char *value) { qputenv(SimOptions::EnvironmentVariable, value); }

private:
    bool m_had = false;
    QByteArray m_saved;
};

TEST_F(SimOptionsEnvironment, InProcessPortTakesTheSameOptions)
{
    set("--type AAA  --noise 20 --coil-fault open --instant \"--position\" 300");
    // The variable is split more leniently than args does it: the text above has a double space
    // and an option name in quotes, and both must be accepted.
    const SimOptions o = SimOptions::fromEnvironment();
    ASSERT_TRUE(o.error.isEmpty()) << qPrintable(o.error);
    SimulatedPort port;
    // For a port, applyTo sets the timing as well as the sensor inside it.
    o.applyTo(port);
    EXPECT_EQ(port.sensor().identity().typeCode, QByteArray("AAA"));
    EXPECT_EQ(port.sensor().noise().sigma(), 20.0);
    EXPECT_EQ(port.sensor().coilFault(), SimSensor::CoilFault::Open);
    EXPECT_EQ(port.sensor().activator().stillPosition(), 300);
    EXPECT_EQ(port.timing(), SimulatedPort::Timing::Instant);
}

TEST_F(SimOptionsEnvironment, UnsetOrEmptyMeansTheDefaults)
{
    qunsetenv(SimOptions::EnvironmentVariable);
    EXPECT_TRUE(SimOptions::fromEnvironment().error.isEmpty());
    set("   ");
    // A value of nothing but blanks counts as empty, not as a bad option.
    const SimOptions o = SimOptions::fromEnvironment();
    EXPECT_TRUE(o.error.isEmpty());
    SimulatedPort port;
    o.applyTo(port);
    EXPECT_EQ(port.timing(), SimulatedPort::Timing::Paced);
    EXPECT_EQ(port.sensor().identity().typeCode, QByteArray("AAB"));
}

TEST_F(SimOptionsEnvironment, BadOptionsAndHelpAreRefusedByName)
{
    set("--noise lots");
    const QString error = SimOptions::fromEnvironment().error;
    // The message names the variable first and then the option, so the reader knows where the bad
    // text was set.
    EXPECT_TRUE(error.startsWith(QLatin1String("VERROLINK_SIM_OPTIONS: --noise"))) << qPrintable(error);
    set("--help");
    // Through the variable, a request for help comes back as an error whose text includes the
    // usage.
    const QString help = SimOptions::fromEnvironment().error;
    EXPECT_TRUE(help.startsWith(QLatin1String("VERROLINK_SIM_OPTIONS"))) << qPrintable(help);
    EXPECT_TRUE(help.contains(QLatin1String("--coil-fault"))) << "the usage is shown";
}

/// One accepted command line of the timing and plugging options, and what it sets.
struct PlugOptionCase {
    const char *line;
    // An empty optional means the option was not given, which differs from 0: "--latency 0" must
    // give a value of 0.
    std::optional<int> latencyMs;
    std::optional<int> unplugEveryMs;
    // The expected result of a method, not of a plain field, because it also depends on
    // --unplug-every.
    std::optional<int> replugAfterMs;
    const char *replugType;
    const char *replugId;
    const char *linkPath;
};

class SimPlugOptions : public ::testing::TestWithParam<PlugOptionCase> {};

TEST_P(SimPlugOptions, AcceptedLinesSetTheirValues)
{
    const PlugOptionCase &c = GetParam();
    const SimOptions o = SimOptions::parse(args(c.line));
    ASSERT_TRUE(o.error.isEmpty()) << qPrintable(o.error);
    EXPECT_EQ(o.latencyMs, c.latencyMs);
    EXPECT_EQ(o.unplugEveryMs, c.unplugEveryMs);
    // With --unplug-every alone the pause is 1000 ms, an explicit 0 is kept as 0, and with neither
    // option there is no value. --unplugged-for also counts by itself, as the 2500 row shows.
    EXPECT_EQ(o.replugAfterMs(), c.replugAfterMs);
    EXPECT_EQ(o.replugType, QByteArray(c.replugType));
    EXPECT_EQ(o.replugId, QByteArray(c.replugId));
    EXPECT_EQ(o.linkPath, QString::fromLatin1(c.linkPath));
}

constexpr std::nullopt_t notGiven = std::nullopt;

INSTANTIATE_TEST_SUITE_P(Lines, SimPlugOptions, ::testing::Values(
    PlugOptionCase{"", notGiven, notGiven, notGiven, "", "", ""},
    PlugOptionCase{"--latency 0", 0, notGiven, notGiven, "", "", ""},
    PlugOptionCase{"--latency 250", 250, notGiven, notGiven, "", "", ""},
    PlugOptionCase{"--latency 10000", 10000, notGiven, notGiven, "", "", ""},
    PlugOptionCase{"--unplug-every 5000", notGiven, 5000, 1000, "", "", ""},
    PlugOptionCase{"--unplug-every 5000 --unplugged-for 0", notGiven, 5000, 0, "", "", ""},
    PlugOptionCase{"--unplugged-for 2500", notGiven, notGiven, 2500, "", "", ""},
    PlugOptionCase{"--replug-as AAD --replug-id B-42", notGiven, notGiven, notGiven, "AAD", "B-42", ""},
    PlugOptionCase{"--link /tmp/verro-sensor", notGiven, notGiven, notGiven, "", "", "/tmp/verro-sensor"}),
    [](const auto &info) { return rowName(info.param.line); });

class SimPlugOptionsRefused : public ::testing::TestWithParam<const char *> {};

// The error must begin with the first word of the line, so "--latency 10001" has to give a message
// starting with "--latency".
TEST_P(SimPlugOptionsRefused, NamesTheOption)
{
    const QString line = QString::fromLatin1(GetParam());
    const QString error = SimOptions::parse(args(GetParam())).error;
    EXPECT_TRUE(error.startsWith(line.section(QLatin1Char(' '), 0, 0))) << qPrintable(error);
}

// 10001 is one above the largest latency accepted in the table before, and 86400001 ms is one more
// than a day. The "aab" row shows that type codes are case-sensitive, and the long identification
// has 33 characters. The rows with just an option name lack the value it needs.
INSTANTIATE_TEST_SUITE_P(Lines, SimPlugOptionsRefused, ::testing::Values(
    "--latency 10001", "--latency -1", "--latency 2.5", "--latency soon", "--latency",
    "--unplug-every 0", "--unplug-every -5", "--unplug-every 86400001", "--unplug-every",
    "--unplugged-for -1", "--unplugged-for x", "--unplugged-for 86400001",
    "--replug-as ZZZ", "--replug-as aab", "--replug-as",
    "--replug-id 123456789012345678901234567890123", "--replug-id",
    "--link"),
    [](const auto &info) { return rowName(info.param); });

TEST_F(SimOptionsEnvironment, LatencyReachesTheInProcessPort)
{
    set("--latency 120");
    SimulatedPort port;
    SimOptions::fromEnvironment().applyTo(port);
    EXPECT_EQ(port.replyLatencyMs(), 120);
    // Setting a latency must not switch the port to instant timing.
    EXPECT_EQ(port.timing(), SimulatedPort::Timing::Paced);

    set("--noise 5");
    SimulatedPort untouched;
    // Set before the options are applied, so a default latency written by applyTo would show up as
    // a change.
    untouched.setReplyLatencyMs(0);
    SimOptions::fromEnvironment().applyTo(untouched);
    EXPECT_EQ(untouched.replyLatencyMs(), 0) << "no --latency leaves the port's own";
}

TEST(SimOptions, BadCommandLinesAreRefused)
{
    // "nan" and "inf" can convert to a double without an error, so a successful conversion is not
    // enough to accept a noise value. 21.5 is refused because temperatures are whole degrees.
    const char *const refused[] = {
        "--type", "--type ZZZ", "--motion fly", "--position", "--position ten", "--fault",
        "--fault drop=0", "--fault drop=x", "--fault unplug-after=-5", "--fault melt", "--verbose",
        "--temperature", "--temperature warm", "--temperature 21.5", "--temperature 190", "--temperature -274",
        "--coil-fault", "--coil-fault shorted", "--activator", "--activator gone",
        "--noise", "--noise -1", "--noise 9000", "--noise nan", "--noise inf", "--seed", "--seed -3", "--seed x",
    };
    // Just the refusal is checked here, not the wording; NamesTheOption does that for the plug
    // options.
    for (const char *line : refused)
        EXPECT_FALSE(SimOptions::parse(args(line)).error.isEmpty()) << line;
}

} // namespace
