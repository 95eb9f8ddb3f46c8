// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingCsv.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Turns readings into lines of comma-separated text and checks them character by character. One
// fixed moment, with milliseconds, serves the row tests, so the expected timestamps stay the same
// on every machine. Data lines go through parseDataLine first, while graph and live rows are built
// from filled structures; header and row must agree in their column order.
const QDateTime At(QDate(2025, 3, 4), QTime(10, 15, 30, 123), Qt::UTC);

TEST(ReadingCsvRows, DataRowHasTheTimestampAndBothValues)
{
    EXPECT_EQ(ReadingCsv::dataRow(At, parseDataLine(u"-40,+0012\r")), QStringLiteral("2025-03-04T10:15:30.123Z,-40,12"));
}

// The same instant, 15:15:30 at five hours ahead, must be converted and not just relabelled.
TEST(ReadingCsvRows, ATimeInAnotherZoneIsWrittenInUtc)
{
    const QDateTime elsewhere = At.toTimeZone(QTimeZone(3600 * 5));
    EXPECT_EQ(ReadingCsv::dataRow(elsewhere, parseDataLine(u"1,+0002")), QStringLiteral("2025-03-04T10:15:30.123Z,1,2"));
}

// An unknown switch leaves its column empty but keeps the comma, so the row still has four
// columns.
TEST(ReadingCsvRows, GraphRowsAddTheSwitchShown)
{
    EXPECT_EQ(ReadingCsv::graphHeader(), QStringLiteral("timestamp,DataValue,SecondValue,Switch"));
    const struct {
        GraphReading::Switch shown;
        const char *row;
    } cases[] = {
        {GraphReading::Switch::Unknown, "2025-03-04T10:15:30.123Z,-7,40,"},
        {GraphReading::Switch::Open, "2025-03-04T10:15:30.123Z,-7,40,Open"},
        {GraphReading::Switch::Closed, "2025-03-04T10:15:30.123Z,-7,40,Closed"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadingCsv::graphRow(GraphReading{At, -7, 40, c.shown}), QString::fromLatin1(c.row));
}

// RawPosition and SignalSum have no column. Temperature is worked out from the code next to it and
// shown with one decimal.
TEST(ReadingCsvRows, LiveRowHasPositionCoilsStrengthAndTemperature)
{
    LiveReading r;
    r.Position = 4096;
    r.CoilA = 0x300;
    r.CoilB = 0x100;
    r.Baseline = 0;
    r.Strength = 1152;
    r.TemperatureCode = 500;
    EXPECT_EQ(ReadingCsv::liveHeader(),
              QStringLiteral("timestamp,Position,CoilA,CoilB,Baseline,Strength,TemperatureCode,Temperature"));
    EXPECT_EQ(ReadingCsv::liveRow(At, r), QStringLiteral("2025-03-04T10:15:30.123Z,4096,768,256,0,1152,500,12.1"));
}

// Degrees fall as the code rises: 500 gives 12.1, 534 gives zero and 700 lies far below it.
TEST(ReadingCsvRows, TemperatureStepsByAThirdOfADegreeBelow534)
{
    EXPECT_DOUBLE_EQ(ReadingCsv::temperatureDegrees(534), 0.0);
    EXPECT_NEAR(ReadingCsv::temperatureDegrees(700), -58.93, 0.01);
}

} // namespace
