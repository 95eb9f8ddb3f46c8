// SPDX-License-Identifier: GPL-3.0-or-later
// A records file large enough to be added up in ranges on threads of their
// own: the ranges cover every row once, and the figures put together from
// them are the ones worked out by hand, the tightest limits included when
// they changed between ranges.
#include "RecordConnection.h"
#include "RecordRanges.h"
#include "RecordSchema.h"
#include "StatisticsQuery.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr int SplitRecords = 240'000;

class StatisticsRanges : public ::testing::Test
{
protected:
    /// Made once: both tests only read.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_dir->isValid());
        s_url = RecordsUrl::sqlite(s_dir->filePath(QStringLiteral("records.sqlite")));
        RecordConnection connection(s_url);
        connection.open();
        RecordSchema().ensure(connection);
        // Made by the database: a quarter of a million inserts from here
        // would take longer than everything tested. Every third record an
        // identification, the rest calibrations measuring seq % 4 (0 to 3,
        // each 40,000 times), one in five of them failing; the limits
        // tighten from 0..10 to 1..8 halfway.
        connection.begin();
        connection.execFixed(
            QStringLiteral("INSERT INTO action_record (seq, id, recorded_at, station, operator, application_version, "
                           "sensor_id, type_code, firmware, version, type_name, kind, outcome, reason) "
                           "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                           "SELECT i, 'r' || i, 1735689600000 + i, 'line-1', 'op', '0.1.0', 'S' || i, 'AAB', '2410', "
                           "'0204', '25mm Verro sensor', "
                           "CASE WHEN i % 3 = 0 THEN 'identification' ELSE 'calibration' END, "
                           "CASE WHEN i % 3 <> 0 AND i % 5 = 0 THEN 'fail' ELSE 'pass' END, '' FROM g")
                .arg(SplitRecords));
        connection.execFixed(
            QStringLiteral("INSERT INTO record_measurement (record_seq, position, name, value, unit, lower_limit, "
                           "upper_limit, held) "
                           "SELECT seq, 0, 'Average error', seq % 4, 'counts', "
                           "CASE WHEN seq <= %1 THEN 0 ELSE 1 END, CASE WHEN seq <= %1 THEN 10 ELSE 8 END, 1 "
                           "FROM action_record WHERE kind = 'calibration'")
                .arg(SplitRecords / 2));
        connection.commit();
    }

    static void TearDownTestSuite() { s_dir.reset(); }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline RecordsUrl s_url;
};

TEST_F(StatisticsRanges, CoverEveryRowOnceInOrder)
{
    RecordConnection connection(s_url, RecordConnection::Mode::ReadOnly);
    connection.open();
    const QList<RecordRanges::Range> ranges = RecordRanges::of(connection, QStringLiteral("action_record"));
    if (QThread::idealThreadCount() < 2) {
        ASSERT_EQ(ranges.size(), 1);
        EXPECT_TRUE(ranges[0].whole());
        return;
    }
    ASSERT_GE(ranges.size(), 2);
    EXPECT_EQ(ranges.constFirst().from, 1);
    EXPECT_EQ(ranges.constLast().to, SplitRecords + 1);
    for (qsizetype i = 1; i < ranges.size(); ++i)
        EXPECT_EQ(ranges[i].from, ranges[i - 1].to) << "range " << i;
}

TEST_F(StatisticsRanges, PutTogetherAreTheFiguresOfTheWholeTable)
{
    RecordConnection connection(s_url, RecordConnection::Mode::ReadOnly);
    connection.open();
    const QList<KindStatistics> kinds = StatisticsQuery(connection).kinds({});
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0].kind, QStringLiteral("identification"));
    EXPECT_EQ(kinds[0].records, 80'000);
    EXPECT_EQ(kinds[0].pass, 80'000);
    EXPECT_TRUE(kinds[0].measurements.isEmpty());

    const KindStatistics &calibration = kinds[1];
    EXPECT_EQ(calibration.records, 160'000);
    EXPECT_EQ(calibration.pass, 128'000);
    EXPECT_EQ(calibration.fail, 32'000);
    EXPECT_EQ(calibration.yield(), std::optional<double>(0.8));
    ASSERT_EQ(calibration.measurements.size(), 1);
    const MeasurementStatistics &m = calibration.measurements[0];
    EXPECT_EQ(m.n, 160'000);
    EXPECT_DOUBLE_EQ(m.mean, 1.5);
    // Σ (x − 1.5)² = 40,000 × (2.25 + 0.25 + 0.25 + 2.25).
    const double s = std::sqrt(200'000.0 / 159'999.0);
    ASSERT_TRUE(m.stddev);
    EXPECT_NEAR(*m.stddev, s, 1e-12);
    EXPECT_EQ(m.min, 0.0);
    EXPECT_EQ(m.max, 3.0);
    EXPECT_EQ(m.lower, std::optional<double>(1.0));
    EXPECT_EQ(m.upper, std::optional<double>(8.0));
    EXPECT_TRUE(m.wholeNumbers);
    ASSERT_TRUE(m.cpk());
    EXPECT_NEAR(*m.cpk(), 0.5 / (3.0 * s), 1e-12);

    // The second half alone, each range with the filter's condition.
    const QList<KindStatistics> later =
        StatisticsQuery(connection).kinds({.sinceMs = 1735689600000 + SplitRecords / 2 + 1, .kind = "calibration"});
    ASSERT_EQ(later.size(), 1);
    EXPECT_EQ(later[0].records, 80'000);
    ASSERT_EQ(later[0].measurements.size(), 1);
    EXPECT_EQ(later[0].measurements[0].n, 80'000);
    EXPECT_DOUBLE_EQ(later[0].measurements[0].mean, 1.5);
    EXPECT_EQ(later[0].measurements[0].lower, std::optional<double>(1.0));
}

} // namespace
