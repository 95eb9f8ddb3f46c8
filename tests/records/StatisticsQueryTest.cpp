// SPDX-License-Identifier: GPL-3.0-or-later
// The production statistics against figures worked out by hand, on SQLite
// and on the test server: outcomes and yield, each measurement's mean,
// spread, range, limits and Cpk, the period's edges, and values whose
// spread is tiny beside their size.
#include "RecordSamples.h"
#include "RecordSchema.h"
#include "RecordWriter.h"
#include "RecordsBackend.h"
#include "RecordsOptions.h"
#include "StatisticsQuery.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = ActionRecord::Kind;
using Outcome = ActionRecord::Outcome;

qint64 utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

/// A calibration whose average error is the given one (limits 1..12); its
/// ten samples are all 5 and its factor 27 (limits 0..255).
ActionRecord calibration(int averageError, Outcome outcome, const char *time, const char *station,
                         const char *sensor = "S1")
{
    ActionRecord r = RecordFactory::productionCalibration(
        sampleSensor(QLatin1String(sensor)),
        {QStringList(10, QStringLiteral("+0005")), averageError, 1.0, 27, QStringLiteral("Piggy#1B04")}, outcome);
    r.timeMs = utc(time);
    r.station = QLatin1String(station);
    return r;
}

/// An environmental test whose noise figure has an upper limit only.
ActionRecord noiseTest(double noise, Outcome outcome, const char *time, const char *station, const char *sensor = "S1")
{
    ActionRecord r = ActionRecord::now(Kind::EnvironmentalTest, sampleSensor(QLatin1String(sensor)), outcome, {});
    r.measurements << Measurement::judged(QStringLiteral("RMS noise"), noise, QStringLiteral("%"), std::nullopt, 1.0);
    r.timeMs = utc(time);
    r.station = QLatin1String(station);
    return r;
}

const MeasurementStatistics *find(const KindStatistics &kind, const QString &name)
{
    for (const MeasurementStatistics &m : kind.measurements) {
        if (m.key.name == name)
            return &m;
    }
    return nullptr;
}

const KindStatistics *find(const QList<KindStatistics> &kinds, const QString &kind)
{
    for (const KindStatistics &k : kinds) {
        if (k.kind == kind)
            return &k;
    }
    return nullptr;
}

class StatisticsDatabase : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (const std::string why = m_where.unavailable(); !why.empty())
            GTEST_SKIP() << why;
        m_connection.open();
        RecordSchema().ensure(m_connection);
    }

    void keep(const QList<ActionRecord> &records)
    {
        RecordWriter writer(m_connection);
        m_connection.begin();
        for (const ActionRecord &r : records)
            writer.insert(r);
        m_connection.commit();
    }

    QList<KindStatistics> kinds(const StatisticsFilter &filter = {})
    {
        return StatisticsQuery(m_connection).kinds(filter);
    }

    RecordsBackend m_where{GetParam()};
    RecordConnection m_connection{m_where.url()};
};

TEST_P(StatisticsDatabase, NoRecordIsNoKind)
{
    EXPECT_TRUE(kinds().isEmpty());
    keep({calibration(5, Outcome::Pass, "2025-03-03T10:00:00Z", "line-1")});
    EXPECT_TRUE(kinds({.sinceMs = utc("2026-01-01T00:00:00Z")}).isEmpty());
}

TEST_P(StatisticsDatabase, ASingleRecordHasNoSpreadAndNoCpk)
{
    keep({calibration(5, Outcome::Pass, "2025-03-03T10:00:00Z", "line-1")});
    const QList<KindStatistics> all = kinds();
    ASSERT_EQ(all.size(), 1);
    const KindStatistics &k = all[0];
    EXPECT_EQ(k.kind, QStringLiteral("calibration"));
    EXPECT_EQ(k.records, 1);
    EXPECT_EQ(k.pass, 1);
    EXPECT_EQ(k.yield(), std::optional<double>(1.0));
    ASSERT_EQ(k.measurements.size(), 12);
    EXPECT_EQ(k.measurements[0].key.name, QStringLiteral("Sample 1"));
    EXPECT_EQ(k.measurements[9].key.name, QStringLiteral("Sample 10")) << "in the order the records list them";
    const MeasurementStatistics *error = find(k, QStringLiteral("Average error"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->n, 1);
    EXPECT_EQ(error->mean, 5.0);
    EXPECT_EQ(error->min, 5.0);
    EXPECT_EQ(error->max, 5.0);
    EXPECT_EQ(error->stddev, std::nullopt);
    EXPECT_EQ(error->lower, std::optional<double>(1.0));
    EXPECT_EQ(error->upper, std::optional<double>(12.0));
    EXPECT_EQ(error->cpk(), std::nullopt);
}

TEST_P(StatisticsDatabase, FourCalibrationsAndTwoNoiseTests)
{
    keep({calibration(3, Outcome::Pass, "2025-03-03T10:00:00Z", "line-1"),
          calibration(5, Outcome::Fail, "2025-03-04T10:00:00Z", "line-1"),
          calibration(7, Outcome::Aborted, "2025-03-05T10:00:00Z", "line-2"),
          calibration(9, Outcome::Pass, "2025-03-06T10:00:00Z", "line-2"),
          noiseTest(0.2, Outcome::Pass, "2025-03-04T08:00:00Z", "line-1"),
          noiseTest(0.4, Outcome::Fail, "2025-03-06T08:00:00Z", "line-2"),
          sampleRecord(Kind::Identification)});
    const QList<KindStatistics> all = kinds();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].kind, QStringLiteral("identification")) << "in the menus' order";
    const KindStatistics *cal = find(all, QStringLiteral("calibration"));
    ASSERT_TRUE(cal);
    EXPECT_EQ(std::tuple(cal->records, cal->pass, cal->fail, cal->aborted, cal->done), std::tuple(4, 2, 1, 1, 0));
    EXPECT_EQ(cal->yield(), std::optional<double>(0.5));

    // 3, 5, 7, 9: mean 6, s = sqrt(20 / 3), Cpk = min(12 - 6, 6 - 1) / 3s.
    const MeasurementStatistics *error = find(*cal, QStringLiteral("Average error"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->n, 4);
    EXPECT_DOUBLE_EQ(error->mean, 6.0);
    ASSERT_TRUE(error->stddev);
    EXPECT_DOUBLE_EQ(*error->stddev, std::sqrt(20.0 / 3.0));
    EXPECT_EQ(error->min, 3.0);
    EXPECT_EQ(error->max, 9.0);
    ASSERT_TRUE(error->cpk());
    EXPECT_NEAR(*error->cpk(), 5.0 / (3.0 * std::sqrt(20.0 / 3.0)), 1e-12);
    EXPECT_TRUE(error->wholeNumbers);

    // The factor is 27 every time: no spread, so no Cpk though both limits exist.
    const MeasurementStatistics *factor = find(*cal, QStringLiteral("Cal factor"));
    ASSERT_TRUE(factor);
    EXPECT_EQ(factor->stddev, std::optional<double>(0.0));
    EXPECT_EQ(factor->cpk(), std::nullopt);
    EXPECT_EQ(factor->key.unit, QString());

    // One limit only: it is shown, and there is no Cpk.
    const KindStatistics *env = find(all, QStringLiteral("environmental-test"));
    ASSERT_TRUE(env);
    ASSERT_EQ(env->measurements.size(), 1);
    const MeasurementStatistics &noise = env->measurements[0];
    EXPECT_EQ(noise.key, (MeasurementKey{QStringLiteral("environmental-test"), QStringLiteral("RMS noise"), QStringLiteral("%")}));
    EXPECT_DOUBLE_EQ(noise.mean, 0.3);
    ASSERT_TRUE(noise.stddev);
    EXPECT_NEAR(*noise.stddev, std::sqrt(0.02), 1e-15);
    EXPECT_EQ(noise.lower, std::nullopt);
    EXPECT_EQ(noise.upper, std::optional<double>(1.0));
    EXPECT_EQ(noise.cpk(), std::nullopt);
    EXPECT_FALSE(noise.wholeNumbers);
}

TEST_P(StatisticsDatabase, LargeValuesKeepTheirSmallSpread)
{
    // 1e9 + k/1024, k = 1..5, each exact in a double: a plain sum of squares
    // (about 5e18) has lost the spread, a variance of 2.4e-6, entirely.
    QList<ActionRecord> records;
    for (int k = 1; k <= 5; ++k) {
        ActionRecord r = ActionRecord::now(Kind::EnvironmentalTest, sampleSensor(), Outcome::Pass, {});
        r.measurements << Measurement::judged(QStringLiteral("Position"), 1e9 + k / 1024.0, QStringLiteral("counts"),
                                              1e9, 1e9 + 0.01);
        records << r;
    }
    keep(records);
    const QList<KindStatistics> all = kinds();
    ASSERT_EQ(all.size(), 1);
    const MeasurementStatistics &m = all[0].measurements.at(0);
    EXPECT_EQ(m.mean, 1e9 + 3 / 1024.0);
    ASSERT_TRUE(m.stddev);
    EXPECT_NEAR(*m.stddev, std::sqrt(2.5) / 1024.0, 1e-12);
    ASSERT_TRUE(m.cpk());
    EXPECT_NEAR(*m.cpk(), (3 / 1024.0) / (3 * std::sqrt(2.5) / 1024.0), 1e-6);
}

TEST_P(StatisticsDatabase, OtherUnitsAndNewerKindsStayApart)
{
    ActionRecord celsius = noiseTest(0.2, Outcome::Pass, "2025-03-04T08:00:00Z", "line-1");
    celsius.measurements = {Measurement::judged(QStringLiteral("Temperature"), 24, QStringLiteral("deg C"))};
    ActionRecord kelvin = celsius;
    kelvin.id = QUuid::createUuid();
    kelvin.measurements = {Measurement::judged(QStringLiteral("Temperature"), 297, QStringLiteral("K"))};
    ActionRecord newer = ActionRecord::now(Kind::Other, sampleSensor(), Outcome::Pass, {});
    newer.details.insert(QLatin1String(ActionRecord::KindKey), QStringLiteral("laser-marking"));
    keep({celsius, kelvin, newer});
    const QList<KindStatistics> all = kinds();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].measurements.size(), 2);
    EXPECT_EQ(all[1].kind, QStringLiteral("laser-marking")) << "after the kinds this program knows";
    EXPECT_EQ(all[1].title(), QStringLiteral("laser-marking"));
}

TEST_P(StatisticsDatabase, ChartsOfOneMeasurement)
{
    keep({calibration(3, Outcome::Pass, "2025-03-03T10:00:00Z", "line-1"),
          calibration(5, Outcome::Fail, "2025-03-03T11:00:00Z", "line-1"),
          calibration(7, Outcome::Pass, "2025-03-03T12:00:00Z", "line-2"),
          calibration(9, Outcome::Pass, "2025-03-04T10:00:00Z", "line-1")});
    StatisticsQuery query(m_connection);
    const MeasurementKey key{QStringLiteral("calibration"), QStringLiteral("Average error"), QStringLiteral("counts")};

    const QList<MeasurementPoint> latest = query.series({}, key, 3);
    ASSERT_EQ(latest.size(), 3);
    EXPECT_EQ(latest[0], (MeasurementPoint{utc("2025-03-03T11:00:00Z"), QStringLiteral("line-1"), 5.0}));
    EXPECT_EQ(latest[2].value, 9.0) << "the latest last";

    const MeasurementStatistics figures = *find(query.kinds({})[0], QStringLiteral("Average error"));
    const Histogram bins = query.histogram({}, key, Histogram::binsFor(figures));
    EXPECT_EQ(bins.start, 2.5);
    EXPECT_EQ(bins.counts, (QList<qint64>{1, 0, 1, 0, 1, 0, 1}));

    const QList<DailyYield> days = query.dailyYield({}, QStringLiteral("calibration"));
    const qint64 day = utc("2025-03-03T00:00:00Z");
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0], (DailyYield{day, QStringLiteral("line-1"), 2, 1, 0}));
    EXPECT_EQ(days[1], (DailyYield{day, QStringLiteral("line-2"), 1, 1, 0}));
    EXPECT_EQ(days[2], (DailyYield{day + DailyYield::DayMs, QStringLiteral("line-1"), 1, 1, 0}));
    EXPECT_EQ(query.stations({.station = QStringLiteral("line-2")}),
              (QStringList{QStringLiteral("line-1"), QStringLiteral("line-2")}));
}

INSTANTIATE_TEST_SUITE_P(Backends, StatisticsDatabase, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend> &info) { return backendName(info.param); });

struct FilterCase {
    const char *name;
    StatisticsFilter filter;
    /// The calibrations taken in, and the mean of their average errors.
    qint64 calibrations;
    double meanError;
    /// The noise tests taken in.
    qint64 noiseTests;
};

class StatisticsFilters : public ::testing::TestWithParam<std::tuple<Backend, FilterCase>>
{
};

TEST_P(StatisticsFilters, TakeInTheRecordsOfThePeriodStationSensorAndKind)
{
    const auto &[backend, c] = GetParam();
    RecordsBackend where(backend);
    if (const std::string why = where.unavailable(); !why.empty())
        GTEST_SKIP() << why;
    RecordConnection connection(where.url());
    connection.open();
    RecordSchema().ensure(connection);
    RecordWriter writer(connection);
    connection.begin();
    for (const ActionRecord &r : {calibration(3, Outcome::Pass, "2025-03-03T10:00:00Z", "line-1", "S1"),
                                  calibration(5, Outcome::Fail, "2025-03-04T23:59:59.999Z", "line-1", "S2"),
                                  calibration(7, Outcome::Aborted, "2025-03-05T00:00:00Z", "line-2", "S1"),
                                  calibration(9, Outcome::Pass, "2025-03-09T12:00:00Z", "line-2", "S3"),
                                  noiseTest(0.2, Outcome::Pass, "2025-03-04T08:00:00Z", "line-1", "S1"),
                                  noiseTest(0.4, Outcome::Fail, "2025-03-06T08:00:00Z", "line-2", "S2")})
        writer.insert(r);
    connection.commit();

    const QList<KindStatistics> all = StatisticsQuery(connection).kinds(c.filter);
    const KindStatistics *cal = find(all, QStringLiteral("calibration"));
    const KindStatistics *env = find(all, QStringLiteral("environmental-test"));
    EXPECT_EQ(cal ? cal->records : 0, c.calibrations);
    EXPECT_EQ(env ? env->records : 0, c.noiseTests);
    if (cal)
        EXPECT_DOUBLE_EQ(find(*cal, QStringLiteral("Average error"))->mean, c.meanError);
}

const FilterCase filterCases[] = {
    {"Everything", {}, 4, 6.0, 2},
    {"Station", {.station = QStringLiteral("line-1")}, 2, 4.0, 1},
    {"Sensor", {.sensorId = QStringLiteral("S1")}, 2, 5.0, 1},
    {"Kind", {.kind = QStringLiteral("calibration")}, 4, 6.0, 0},
    {"SinceADay", {.sinceMs = RecordsOptions::parseSince(QStringLiteral("2025-03-05"))}, 2, 8.0, 1},
    // A day given alone is taken in whole: its last millisecond is in, the
    // next day's first is not.
    {"UntilADay", {.untilMs = RecordsOptions::parseUntil(QStringLiteral("2025-03-04"))}, 2, 4.0, 1},
    {"UntilAnInstant", {.untilMs = RecordsOptions::parseUntil(QStringLiteral("2025-03-04T23:59:59.999Z"))}, 1, 3.0, 1},
    {"AWeek",
     {.sinceMs = RecordsOptions::parseSince(QStringLiteral("2025-03-03")),
      .untilMs = RecordsOptions::parseUntil(QStringLiteral("2025-03-09"))},
     4, 6.0, 2},
    {"NothingMatches", {.station = QStringLiteral("line-9")}, 0, 0.0, 0},
};

INSTANTIATE_TEST_SUITE_P(Filters, StatisticsFilters,
                         ::testing::Combine(::testing::Values(Backend::Sqlite, Backend::Postgres),
                                            ::testing::ValuesIn(filterCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Backend, FilterCase>> &info) {
                             return backendName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
