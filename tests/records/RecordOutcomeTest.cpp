// SPDX-License-Identifier: GPL-3.0-or-later
// A record passes only where something was judged and held: the outcome
// each kind of action keeps, the migration of the records kept before that
// (each "pass" of an action that judged nothing becomes "done", on SQLite
// and on the server), and a file read before it is migrated.
#include "RecordConnection.h"
#include "RecordQuery.h"
#include "RecordSamples.h"
#include "RecordSchema.h"
#include "RecordSpool.h"
#include "RecordWriter.h"
#include "RecordsBackend.h"

#include <gtest/gtest.h>

namespace {

using Kind = ActionRecord::Kind;
using Outcome = ActionRecord::Outcome;

struct KeptCase {
    const char *name;
    /// What the activity reports.
    ActionRecord reported;
    Outcome kept;
};

class KeptOutcome : public ::testing::TestWithParam<KeptCase>
{
};

TEST_P(KeptOutcome, IsPassOnlyWhereSomethingWasJudgedAndHeld)
{
    EXPECT_EQ(ActionRecord::outcomeName(GetParam().reported.outcome), ActionRecord::outcomeName(GetParam().kept));
}

ActionRecord configurationWrite(std::optional<bool> rereadMatched, Outcome outcome)
{
    return RecordFactory::configurationWrite(sampleSensor(),
                                             {QStringLiteral("Range"), QStringLiteral("1000"), QStringLiteral("1200"),
                                              {QStringLiteral("CalR04B0")}, rereadMatched, sampleConfigText(0x4B0)},
                                             outcome);
}

ActionRecord calibration(std::optional<int> factor, Outcome outcome)
{
    return RecordFactory::productionCalibration(
        sampleSensor(), {QStringList(10, QStringLiteral("+0005")), 5, 1.0, factor, QString()}, outcome);
}

ActionRecord environmentalTest(Outcome outcome)
{
    return RecordFactory::environmentalTest(sampleSensor(), {0.42, 24, {QStringLiteral("Activator not in range")}, {}},
                                            outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KeptOutcome,
    ::testing::Values(
        KeptCase{"IdentificationIsDone", sampleRecord(Kind::Identification), Outcome::Done},
        KeptCase{"FailedIdentificationFails",
                 RecordFactory::identification(sampleSensor(), {}, Outcome::Fail, QStringLiteral("no reply")),
                 Outcome::Fail},
        KeptCase{"WriteReadBackPasses", configurationWrite(true, Outcome::Pass), Outcome::Pass},
        KeptCase{"WriteReadBackOtherFails", configurationWrite(false, Outcome::Fail), Outcome::Fail},
        KeptCase{"WriteNotReadBackIsDone", configurationWrite(std::nullopt, Outcome::Pass), Outcome::Done},
        KeptCase{"RestoreReadBackFails", sampleRecord(Kind::Restore), Outcome::Fail},
        KeptCase{"LoadedAndMatchingPasses", sampleRecord(Kind::LoadConfiguration), Outcome::Pass},
        KeptCase{"AutoSetupProgrammingIsDone", sampleRecord(Kind::AutoSetupProgramming), Outcome::Done},
        KeptCase{"AutoSetupCutOffIsAborted",
                 RecordFactory::autoSetupProgramming(sampleSensor(), {}, Outcome::Aborted, QStringLiteral("closed")),
                 Outcome::Aborted},
        KeptCase{"CalibrationWithinLimitsPasses", calibration(27, Outcome::Pass), Outcome::Pass},
        KeptCase{"CalibrationAbortedStaysAborted", calibration(std::nullopt, Outcome::Aborted), Outcome::Aborted},
        KeptCase{"EnvironmentalTestIsDoneWhateverItSaw", environmentalTest(Outcome::Pass), Outcome::Done},
        KeptCase{"EnvironmentalTestWithoutRepliesFails", environmentalTest(Outcome::Fail), Outcome::Fail},
        KeptCase{"SavedConfigurationIsDone", sampleRecord(Kind::ConfigurationSaved), Outcome::Done}),
    [](const ::testing::TestParamInfo<KeptCase> &info) { return std::string(info.param.name); });

/// A record of each kind as the program before the outcome "done" kept it,
/// which said "pass" of every action that ended well.
struct Kept {
    ActionRecord record;
    /// Its outcome once migrated.
    Outcome migrated;
};

QList<Kept> recordsOfVersionOne()
{
    QList<Kept> kept;
    qint64 ms = 1741083330000;
    const auto add = [&](ActionRecord record, Outcome stored, Outcome migrated) {
        record.outcome = stored;
        record.timeMs = ++ms;
        kept.append({stamped(record, RecordOrigin{QStringLiteral("bench-1"), QStringLiteral("ann"), QStringLiteral("0.1.0")}),
                     migrated});
    };
    for (const Kind kind : ActionRecord::RecordedKinds) {
        const ActionRecord record = sampleRecord(kind);
        const bool judged = record.isJudged();
        add(record, Outcome::Pass, judged ? Outcome::Pass : Outcome::Done);
    }
    add(configurationWrite(std::nullopt, Outcome::Pass), Outcome::Pass, Outcome::Done);
    add(sampleRecord(Kind::Identification), Outcome::Fail, Outcome::Fail);
    add(sampleRecord(Kind::AutoSetupProgramming), Outcome::Aborted, Outcome::Aborted);
    // A kind of a newer program keeps what that program decided.
    ActionRecord other = sampleRecord(Kind::Identification);
    other.kind = Kind::Other;
    other.details.insert(QLatin1String(ActionRecord::KindKey), QStringLiteral("painting"));
    add(other, Outcome::Pass, Outcome::Pass);
    return kept;
}

class OutcomeMigration : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (const std::string why = m_where.unavailable(); !why.empty())
            GTEST_SKIP() << why;
        m_connection = std::make_unique<RecordConnection>(m_where.url());
        m_connection->open();
        // The database as the program of schema version 1 made and filled it.
        RecordSchema(RecordSchema::steps().mid(0, 1)).ensure(*m_connection);
        ASSERT_EQ(RecordSchema::version(*m_connection), 1);
        m_connection->begin();
        RecordWriter writer(*m_connection);
        for (const Kept &k : m_kept) {
            const std::optional<qint64> seq = writer.insert(k.record);
            if (seq && GetParam() == Backend::Sqlite)
                RecordSpool(*m_connection).queue(*seq);
        }
        m_connection->commit();
    }

    RecordsBackend m_where{GetParam()};
    std::unique_ptr<RecordConnection> m_connection;
    const QList<Kept> m_kept = recordsOfVersionOne();
};

TEST_P(OutcomeMigration, TurnsThePassesThatJudgedNothingIntoDoneAndKeepsEverythingElse)
{
    EXPECT_EQ(RecordSchema().ensure(*m_connection), RecordSchema::CurrentVersion);
    const QList<ActionRecord> after = RecordQuery(*m_connection).records({});
    ASSERT_EQ(after.size(), m_kept.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        ActionRecord expected = m_kept[i].record;
        expected.outcome = m_kept[i].migrated;
        EXPECT_EQ(after[i], expected) << i << " " << ActionRecord::kindName(expected.kind).toStdString();
    }
    if (GetParam() == Backend::Sqlite) {
        EXPECT_EQ(RecordSpool(*m_connection).waitingCount(), m_kept.size()) << "the delivery marks stay";
    }

    // The new outcome is taken and anything else still refused.
    m_connection->begin();
    RecordWriter writer(*m_connection);
    EXPECT_TRUE(writer.insert(sampleRecord(Kind::ConfigurationSaved)));
    m_connection->commit();
    QSqlQuery bogus = m_connection->prepare(QStringLiteral("UPDATE action_record SET outcome = ?"));
    bogus.addBindValue(QStringLiteral("splendid"));
    EXPECT_THROW(m_connection->exec(bogus), RecordsError);
}

TEST_P(OutcomeMigration, ADatabaseReadBeforeItIsMigratedShowsTheOutcomesItWillHave)
{
    const QList<ActionRecord> read = RecordQuery::read(m_where.url(), {});
    ASSERT_EQ(read.size(), m_kept.size());
    for (qsizetype i = 0; i < read.size(); ++i)
        EXPECT_EQ(ActionRecord::outcomeName(read[i].outcome), ActionRecord::outcomeName(m_kept[i].migrated)) << i;
    EXPECT_EQ(RecordSchema::version(*m_connection), 1) << "reading changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Backends, OutcomeMigration, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend> &info) { return backendName(info.param); });

} // namespace
