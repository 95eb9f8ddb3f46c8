// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataLine.h"
#include "StreamCommand.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

const QDateTime At(QDate(2025, 3, 4), QTime(10, 15, 30, 123), Qt::UTC);

TEST(StreamCommandRows, DataRowHasTheTimestampAndBothValues)
{
    EXPECT_EQ(StreamCommand::dataRow(At, parseDataLine(u"-40,+0012\r")),
              QStringLiteral("2025-03-04T10:15:30.123Z,-40,12"));
}

TEST(StreamCommandRows, LiveRowHasPositionCoilsStrengthAndTemperature)
{
    LiveReading r;
    r.Position = 4096;
    r.CoilA = 0x300;
    r.CoilB = 0x100;
    r.Baseline = 0;
    r.Strength = 1152;
    r.TemperatureCode = 500;
    EXPECT_EQ(StreamCommand::liveRow(At, r), QStringLiteral("2025-03-04T10:15:30.123Z,4096,768,256,0,1152,500,12.1"));
}

TEST(StreamCommandRows, TemperatureStepsByAThirdOfADegreeBelow534)
{
    EXPECT_DOUBLE_EQ(StreamCommand::temperatureDegrees(534), 0.0);
    EXPECT_NEAR(StreamCommand::temperatureDegrees(700), -58.93, 0.01);
}

} // namespace
