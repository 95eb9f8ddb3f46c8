// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimOptions.h"
#include "SimSensor.h"

#include <gtest/gtest.h>

namespace {

QStringList args(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST(SimOptions, AcceptedCommandLinesConfigureTheSensor)
{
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
    EXPECT_TRUE(o.instant);
    EXPECT_TRUE(o.log);

    const SimOptions u = SimOptions::parse(args("--fault unplug-after=1500 --fault silent --fault error"));
    ASSERT_TRUE(u.error.isEmpty());
    EXPECT_EQ(u.unplugAfterMs, 1500);
    EXPECT_TRUE(u.silent);
    EXPECT_TRUE(u.errorReply);
    EXPECT_TRUE(SimOptions::parse(args("--help")).help);
}

TEST(SimOptions, BadCommandLinesAreRefused)
{
    const char *const refused[] = {
        "--type", "--type ZZZ", "--motion fly", "--position", "--position ten", "--fault",
        "--fault drop=0", "--fault drop=x", "--fault unplug-after=-5", "--fault melt", "--verbose",
    };
    for (const char *line : refused)
        EXPECT_FALSE(SimOptions::parse(args(line)).error.isEmpty()) << line;
}

} // namespace
