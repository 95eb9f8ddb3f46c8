// SPDX-License-Identifier: GPL-3.0-or-later
// The store on a SQLite file and in front of a server: every kind of record
// comes back as it was submitted, the filters, a local copy that cannot be
// written, and the shutdown that keeps what was submitted.
#include "RecordJson.h"
#include "RecordQuery.h"
#include "RecordSamples.h"
#include "RecordsBackend.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const RecordOrigin StoreOrigin{QStringLiteral("bench-1"), QStringLiteral("ann"), QStringLiteral("9.9.9")};

bool settled(RecordStore &store)
{
    return QTest::qWaitFor([&store] { return store.pending() == 0; }, 20000);
}

struct KindOn {
    ActionRecord::Kind kind;
    Backend backend;
};

class RecordRoundTrip : public ::testing::TestWithParam<KindOn>
{
};

TEST_P(RecordRoundTrip, ComesBackAsSubmittedWithItsOrigin)
{
    RecordsBackend where(GetParam().backend);
    if (const std::string why = where.unavailable(); !why.empty())
        GTEST_SKIP() << why;
    const ActionRecord record = sampleRecord(GetParam().kind);
    {
        RecordStore store(where.config(StoreOrigin));
        store.submit(record);
        ASSERT_TRUE(settled(store));
    }
    const QList<ActionRecord> back = RecordQuery::read(where.url(), RecordFilter{});
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.constFirst(), stamped(record, StoreOrigin));
    EXPECT_EQ(RecordJson::fromJson(RecordJson::toJson(back.constFirst())), back.constFirst());
}

std::vector<KindOn> everyKindOnEveryBackend()
{
    std::vector<KindOn> cases;
    for (const Backend backend : {Backend::Sqlite, Backend::Postgres}) {
        for (const ActionRecord::Kind kind : ActionRecord::RecordedKinds)
            cases.push_back({kind, backend});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordRoundTrip, ::testing::ValuesIn(everyKindOnEveryBackend()),
                         [](const ::testing::TestParamInfo<KindOn> &info) {
                             QString name = ActionRecord::kindName(info.param.kind);
                             name.remove(u'-');
                             return name.toStdString() + "_" + backendName(info.param.backend);
                         });

/// Records of two sensors at two stations over three days, to filter.
QList<ActionRecord> filterFixture()
{
    const qint64 day = 24 * 3600 * 1000LL;
    const qint64 march4 = QDateTime(QDate(2025, 3, 4), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    QList<ActionRecord> records;
    const auto add = [&records](ActionRecord::Kind kind, const char *sensor, const char *station, qint64 at) {
        ActionRecord r = sampleRecord(kind, sampleSensor(QLatin1String(sensor)));
        r.station = QLatin1String(station);
        r.timeMs = at;
        r.details.insert(QStringLiteral("Tag"), QStringLiteral("%1").arg(records.size()));
        records.append(r);
    };
    add(ActionRecord::Kind::Identification, "A1", "bench-1", march4 + 1000);
    add(ActionRecord::Kind::ProductionCalibration, "A1", "bench-1", march4 + day);
    add(ActionRecord::Kind::Identification, "B2", "bench-2", march4 + day + 5);
    add(ActionRecord::Kind::ConfigurationWrite, "A1", "bench-2", march4 + 2 * day);
    add(ActionRecord::Kind::ProductionCalibration, "B2", "bench-2", march4 + 2 * day + 7);
    return records;
}

struct FilterCase {
    const char *name;
    RecordFilter filter;
    /// The Tags of the records expected, in time order.
    QStringList tags;
};

class RecordFilters : public ::testing::TestWithParam<std::tuple<FilterCase, Backend>>
{
};

TEST_P(RecordFilters, ReadOnlyTheMatchingRecordsInTimeOrder)
{
    const auto &[c, backendKind] = GetParam();
    RecordsBackend where(backendKind);
    if (const std::string why = where.unavailable(); !why.empty())
        GTEST_SKIP() << why;
    {
        RecordStore store(where.config(StoreOrigin));
        // Submitted out of time order: reading sorts.
        QList<ActionRecord> records = filterFixture();
        std::reverse(records.begin(), records.end());
        for (const ActionRecord &r : records)
            store.submit(r);
        ASSERT_TRUE(settled(store));
    }
    QStringList tags;
    for (const ActionRecord &r : RecordQuery::read(where.url(), c.filter))
        tags << r.details.value(QStringLiteral("Tag"));
    EXPECT_EQ(tags, c.tags);
}

qint64 march(int day)
{
    return QDateTime(QDate(2025, 3, day), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

INSTANTIATE_TEST_SUITE_P(
    Filters, RecordFilters,
    ::testing::Combine(
        ::testing::Values(
            FilterCase{"All", {}, {"0", "1", "2", "3", "4"}},
            FilterCase{"Sensor", {QStringLiteral("A1"), {}, {}, {}}, {"0", "1", "3"}},
            FilterCase{"Station", {{}, QStringLiteral("bench-2"), {}, {}}, {"2", "3", "4"}},
            FilterCase{"SinceTheSecondDay", {{}, {}, march(5), {}}, {"1", "2", "3", "4"}},
            FilterCase{"Kind", {{}, {}, {}, ActionRecord::Kind::ProductionCalibration}, {"1", "4"}},
            FilterCase{"SensorStationSinceKind",
                       {QStringLiteral("B2"), QStringLiteral("bench-2"), march(6), ActionRecord::Kind::ProductionCalibration},
                       {"4"}},
            FilterCase{"UnknownSensor", {QStringLiteral("Z9"), {}, {}, {}}, {}}),
        ::testing::Values(Backend::Sqlite, Backend::Postgres)),
    [](const ::testing::TestParamInfo<std::tuple<FilterCase, Backend>> &info) {
        return std::string(std::get<0>(info.param).name) + "_" + backendName(std::get<1>(info.param));
    });

TEST(RecordStoreLocal, ALocalCopyThatCannotBeWrittenIsReportedAndWrittenOnceItCan)
{
    QTemporaryDir dir;
    // A file where the local copy's folder must go: no folder can be made.
    const QString blocker = dir.filePath(QStringLiteral("records"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    RecordStore::Config config = RecordStore::Config::forUrl(RecordsUrl::sqlite(blocker + QStringLiteral("/r.sqlite")));
    config.origin = StoreOrigin;
    config.firstRetry = std::chrono::milliseconds(50);
    config.lastRetry = std::chrono::milliseconds(100);
    RecordStore store(config);
    QSignalSpy failed(&store, &RecordStore::failed);
    QSignalSpy pending(&store, &RecordStore::pendingChanged);

    store.submit(sampleRecord(ActionRecord::Kind::Identification));
    store.submit(sampleRecord(ActionRecord::Kind::ProductionCalibration));
    ASSERT_TRUE(QTest::qWaitFor([&failed] { return !failed.isEmpty(); }, 5000));
    EXPECT_TRUE(failed.constLast().constFirst().toString().contains(blocker)) << failed.constLast().constFirst().toString().toStdString();
    QTest::qWait(300);
    EXPECT_EQ(store.pending(), 2) << "the records wait; none is dropped";
    EXPECT_EQ(pending.constLast().constFirst().toInt(), 2);

    ASSERT_TRUE(QFile::remove(blocker));
    ASSERT_TRUE(settled(store));
    EXPECT_EQ(RecordQuery::read(RecordsUrl::sqlite(config.localPath), {}).size(), 2);
}

TEST(RecordStoreLocal, ShuttingDownKeepsEverySubmittedRecord)
{
    QTemporaryDir dir;
    const RecordsUrl url = RecordsUrl::sqlite(dir.filePath(QStringLiteral("records.sqlite")));
    QList<QUuid> submitted;
    {
        RecordStore::Config config = RecordStore::Config::forUrl(url);
        config.origin = StoreOrigin;
        RecordStore store(config);
        for (int i = 0; i < 300; ++i) {
            ActionRecord record = sampleRecord(ActionRecord::RecordedKinds[size_t(i) % ActionRecord::RecordedKinds.size()]);
            submitted << record.id;
            store.submit(record);
        }
        EXPECT_TRUE(store.shutDown());
        QSignalSpy failed(&store, &RecordStore::failed);
        store.submit(sampleRecord(ActionRecord::Kind::Identification));
        EXPECT_EQ(failed.size(), 1) << "a record after the shutdown is reported, not kept silently";
    }
    QList<QUuid> kept;
    for (const ActionRecord &r : RecordQuery::read(url, {}))
        kept << r.id;
    std::sort(submitted.begin(), submitted.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, submitted);
}

TEST(RecordStoreLocal, AStoreWithARefusedUrlKeepsTheRecordsLocallyAndSaysSo)
{
    QTemporaryDir dir;
    RecordStore::Config config = RecordStore::Config::forUrl(
        RecordsUrl::configured(QStringLiteral("postgresql://line:s3cret@host/production"), QString()));
    config.localPath = dir.filePath(QStringLiteral("local.sqlite"));
    config.origin = StoreOrigin;
    RecordStore store(config);
    QSignalSpy failed(&store, &RecordStore::failed);
    store.submit(sampleRecord(ActionRecord::Kind::ConfigurationSaved));
    ASSERT_TRUE(settled(store));
    ASSERT_EQ(failed.size(), 1);
    const QString message = failed.constFirst().constFirst().toString();
    EXPECT_TRUE(message.contains(QStringLiteral("password"))) << message.toStdString();
    EXPECT_TRUE(message.contains(config.localPath)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(RecordQuery::read(RecordsUrl::sqlite(config.localPath), {}).size(), 1);
}

} // namespace
