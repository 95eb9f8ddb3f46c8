// SPDX-License-Identifier: GPL-3.0-or-later
// The schema made by the program, migrated step by step in one transaction
// each, and a database newer than the program left alone.
#include "RecordConnection.h"
#include "RecordQuery.h"
#include "RecordSamples.h"
#include "RecordSchema.h"
#include "RecordWriter.h"
#include "RecordsBackend.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The program's steps and one more, as the next version of the program
/// would have them.
RecordSchema nextSchema(const QString &statement)
{
    QList<RecordSchema::Step> steps = RecordSchema::steps();
    steps.append(RecordSchema::Step{RecordSchema::CurrentVersion + 1, {statement}, {statement}});
    return RecordSchema(steps);
}

class RecordSchemaOn : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (const std::string why = m_where.unavailable(); !why.empty())
            GTEST_SKIP() << why;
        m_connection = std::make_unique<RecordConnection>(m_where.url());
        m_connection->open();
    }

    QStringList columns(const QString &table) const
    {
        const QSqlRecord record = m_connection->database().record(table);
        QStringList names;
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
        return names;
    }

    void writeOne(const ActionRecord &record)
    {
        m_connection->begin();
        RecordWriter(*m_connection).insert(record);
        m_connection->commit();
    }

    RecordsBackend m_where{GetParam()};
    std::unique_ptr<RecordConnection> m_connection;
};

TEST_P(RecordSchemaOn, AnEmptyDatabaseGetsTheCurrentVersionOnce)
{
    EXPECT_EQ(RecordSchema::version(*m_connection), 0);
    EXPECT_EQ(RecordSchema().ensure(*m_connection), RecordSchema::CurrentVersion);
    EXPECT_EQ(RecordSchema().ensure(*m_connection), RecordSchema::CurrentVersion) << "a second run changes nothing";
    QSqlQuery rows = m_connection->prepare(QStringLiteral("SELECT count(*) FROM schema_version"));
    m_connection->exec(rows);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 1);

    const QStringList tables = m_connection->database().tables();
    for (const char *table : {"action_record", "record_detail", "record_measurement"})
        EXPECT_TRUE(tables.contains(QLatin1String(table))) << table;
    // Only the local copy keeps delivery marks.
    EXPECT_EQ(tables.contains(QStringLiteral("delivery")), GetParam() == Backend::Sqlite);
    EXPECT_TRUE(columns(QStringLiteral("action_record")).contains(QStringLiteral("sensor_id")));
}

TEST_P(RecordSchemaOn, AnOlderDatabaseIsMigratedWithItsRecords)
{
    RecordSchema().ensure(*m_connection);
    const ActionRecord before = stamped(sampleRecord(ActionRecord::Kind::ProductionCalibration), RecordOrigin{});
    writeOne(before);

    const RecordSchema next = nextSchema(QStringLiteral("ALTER TABLE action_record ADD COLUMN fixture TEXT"));
    EXPECT_EQ(next.ensure(*m_connection), RecordSchema::CurrentVersion + 1);
    EXPECT_EQ(RecordSchema::version(*m_connection), RecordSchema::CurrentVersion + 1);
    EXPECT_TRUE(columns(QStringLiteral("action_record")).contains(QStringLiteral("fixture")));
    const QList<ActionRecord> after = RecordQuery(*m_connection).records({});
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.constFirst(), before);
}

TEST_P(RecordSchemaOn, AFailingStepLeavesTheDatabaseAsItWas)
{
    RecordSchema().ensure(*m_connection);
    const RecordSchema broken = nextSchema(QStringLiteral("ALTER TABLE no_such_table ADD COLUMN x TEXT"));
    EXPECT_THROW(broken.ensure(*m_connection), RecordsError);
    EXPECT_EQ(RecordSchema::version(*m_connection), RecordSchema::CurrentVersion);
    writeOne(sampleRecord(ActionRecord::Kind::Identification));
    EXPECT_EQ(RecordQuery(*m_connection).records({}).size(), 1);
}

TEST_P(RecordSchemaOn, ANewerDatabaseIsRefused)
{
    nextSchema(QStringLiteral("ALTER TABLE action_record ADD COLUMN fixture TEXT")).ensure(*m_connection);
    try {
        RecordSchema().ensure(*m_connection);
        FAIL() << "a newer database was taken";
    } catch (const RecordsError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("newer"))) << e.message().toStdString();
    }
    EXPECT_EQ(RecordSchema::version(*m_connection), RecordSchema::CurrentVersion + 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordSchemaOn, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend> &info) { return backendName(info.param); });

TEST(RecordSchemaStore, ALocalCopyOfANewerVersionKeepsTheRecordsWaitingAndSaysWhy)
{
    QTemporaryDir dir;
    const RecordsUrl url = RecordsUrl::sqlite(dir.filePath(QStringLiteral("records.sqlite")));
    {
        RecordConnection connection(url);
        connection.open();
        nextSchema(QStringLiteral("ALTER TABLE action_record ADD COLUMN fixture TEXT")).ensure(connection);
    }
    RecordStore::Config config = RecordStore::Config::forUrl(url);
    config.firstRetry = std::chrono::milliseconds(50);
    RecordStore store(config);
    QSignalSpy failed(&store, &RecordStore::failed);
    store.submit(sampleRecord(ActionRecord::Kind::Identification));
    ASSERT_TRUE(QTest::qWaitFor([&failed] { return !failed.isEmpty(); }, 5000));
    EXPECT_TRUE(failed.constLast().constFirst().toString().contains(QStringLiteral("newer")));
    EXPECT_EQ(store.pending(), 1);
}

} // namespace
