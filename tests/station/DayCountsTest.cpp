// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayCounts.h"

#include <gtest/gtest.h>

namespace {

ActionRecord calibration(const QString &station, const QDateTime &at, ActionRecord::Outcome outcome,
                         ActionRecord::Kind kind = ActionRecord::Kind::ProductionCalibration)
{
    ActionRecord r = ActionRecord::now(kind, {}, outcome, {});
    r.station = station;
    r.timeMs = at.toMSecsSinceEpoch();
    return r;
}

TEST(DayCounts, CountsThisStationsCalibrationsOfTheDayOnly)
{
    const QDateTime now(QDate(2026, 5, 4), QTime(15, 30));
    const QDateTime morning(QDate(2026, 5, 4), QTime(0, 0, 1));
    const QDateTime yesterday(QDate(2026, 5, 3), QTime(23, 59, 59));
    const QString here = QStringLiteral("Line 2");
    using O = ActionRecord::Outcome;
    const QList<ActionRecord> records{
        calibration(here, morning, O::Pass),
        calibration(here, now, O::Pass),
        calibration(here, now, O::Fail),
        calibration(here, now, O::Aborted),
        calibration(here, yesterday, O::Fail),
        calibration(QStringLiteral("Line 3"), now, O::Pass),
        calibration(here, now, O::Pass, ActionRecord::Kind::ConfigurationWrite),
    };
    EXPECT_EQ(DayCounts::count(records, here, now), (DayCounts{2, 2}));
    EXPECT_EQ(DayCounts::count(records, here, now).text(), QStringLiteral("Today: 2 passed, 2 failed"));
    EXPECT_EQ(DayCounts::count({}, here, now), DayCounts{});
}

TEST(DayCounts, TheFilterAsksForTheSameRecordsFromTheStore)
{
    const QDateTime now(QDate(2026, 5, 4), QTime(15, 30));
    const RecordFilter f = DayCounts::filter(QStringLiteral("Line 2"), now);
    EXPECT_EQ(f.station, QStringLiteral("Line 2"));
    EXPECT_EQ(f.kind, ActionRecord::Kind::ProductionCalibration);
    EXPECT_EQ(f.sinceMs, QDateTime(QDate(2026, 5, 4), QTime(0, 0)).toMSecsSinceEpoch());
}

} // namespace
