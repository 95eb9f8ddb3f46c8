// SPDX-License-Identifier: GPL-3.0-or-later
// What becomes of the records where the records file cannot be used: a file
// that is not a database is kept aside unchanged and a new one started; in
// a folder where nothing can be written (read-only, full) the records wait
// in memory and are handed back at the end, whole, for a file of their own.
#include "LocalRecordFile.h"
#include "RecordConnection.h"
#include "RecordImport.h"
#include "RecordJson.h"
#include "RecordQuery.h"
#include "RecordSamples.h"
#include "RecordStore.h"
#include "ScratchMount.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Used by every store here and again where the records handed back are compared, so both sides
// must keep using this one.
const RecordOrigin KeepingOrigin{QStringLiteral("bench-3"), QStringLiteral("dee"), QStringLiteral("9.9.9")};

// The records file is the store's own database here, with no server behind it. The short retry
// times let a test see several attempts within a fraction of a second.
RecordStore::Config keepingConfig(const QString &path)
{
    RecordStore::Config config = RecordStore::Config::forUrl(RecordsUrl::sqlite(path));
    config.origin = KeepingOrigin;
    config.firstRetry = std::chrono::milliseconds(50);
    config.lastRetry = std::chrono::milliseconds(100);
    return config;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QFile buffers what is written, so a write that does not fit may show only at the flush; its
    // result therefore counts as well.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

/// A records database whose first page past the file header is overwritten:
/// SQLite still takes it for a database, and finds it damaged.
QByteArray damagedDatabase(const QString &scratch)
{
    const QString path = QDir(scratch).filePath(QStringLiteral("whole.sqlite"));
    {
        RecordStore store(keepingConfig(path));
        store.submit(sampleRecord(ActionRecord::Kind::Identification));
        // The store must be shut down before the bytes are read, so that the file is complete.
        EXPECT_TRUE(store.shutDown());
    }
    QByteArray bytes = fileBytes(path);
    EXPECT_GT(bytes.size(), 4096);
    // Bytes 0 to 99 are SQLite's file header and stay as they are, which is why the file is still
    // recognised; 100 to 4095 are overwritten.
    for (int i = 100; i < 4096; ++i)
        bytes[i] = char(0xa5);
    return bytes;
}

struct UnusableCase {
    const char *name;
    /// The bytes of the file found where the records file goes.
    std::function<QByteArray(const QString &scratch)> bytes;
    // Words the store's message must contain; they tell a file that is no database from one that
    // is damaged.
    const char *said;
};

class UnusableRecordsFile : public ::testing::TestWithParam<UnusableCase>
{
};

TEST_P(UnusableRecordsFile, IsKeptAsideUnchangedAndANewFileTakesEveryRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.sqlite"));
    // A case may leave a file of its own in this folder, as damagedDatabase does with
    // whole.sqlite. It must not be named like a file kept aside, or the count of those below would
    // be wrong.
    const QByteArray before = GetParam().bytes(dir.path());
    ASSERT_TRUE(writeFile(path, before));

    QList<QUuid> submitted;
    {
        RecordStore store(keepingConfig(path));
        QSignalSpy told(&store, &RecordStore::keptAside);
        QSignalSpy failed(&store, &RecordStore::failed);
        for (const ActionRecord::Kind kind : {ActionRecord::Kind::Identification, ActionRecord::Kind::Restore}) {
            const ActionRecord record = sampleRecord(kind);
            submitted << record.id;
            store.submit(record);
        }
        // Both are waited for: the count at 0 shows that the records were written, and the signal
        // that the old file was dealt with.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.pending() == 0 && !told.isEmpty(); }, 10000));
        EXPECT_TRUE(store.shutDown()) << "every record is kept";
        EXPECT_TRUE(failed.isEmpty()) << failed.constFirst().constFirst().toString().toStdString();
        ASSERT_EQ(told.size(), 1);
        const QString message = told.constFirst().constFirst().toString();
        // The pattern would also match a journal beside the file kept aside, so finding exactly
        // one entry shows that none was left there.
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("records.sqlite.broken-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(dir.filePath(aside.constFirst())))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(GetParam().said))) << message.toStdString();
        EXPECT_EQ(fileBytes(dir.filePath(aside.constFirst())), before) << "kept as it was found";
    }
    // Read after the store is gone and from the original path, where the new file now stands.
    QList<QUuid> kept;
    for (const ActionRecord &record : RecordQuery::read(RecordsUrl::sqlite(path), {}))
        kept << record.id;
    // Sorted on both sides, so only which records were kept matters and not their order; a lost or
    // doubled one still makes the lists differ.
    std::sort(submitted.begin(), submitted.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, submitted);
}

// The first two have no SQLite header and must be called no database; the third keeps its header
// and must be called damaged.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableRecordsFile,
    ::testing::Values(
        UnusableCase{"SomeOtherFile", [](const QString &) { return QByteArray("Range=1200\nSpan=40\n"); },
                     "is not a database"},
        UnusableCase{"AFewBytesOfNothing", [](const QString &) { return QByteArray(600, '\0') + "x"; },
                     "is not a database"},
        UnusableCase{"ADamagedDatabase", damagedDatabase, "is damaged"}),
    [](const ::testing::TestParamInfo<UnusableCase> &info) { return std::string(info.param.name); });

TEST(UnusableRecordsFile, TheNameBesideItIsOneNothingElseHas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.sqlite"));
    // A fixed time makes the name foreseeable: 12:00:00 on 1 January 2027 becomes 20270101T120000.
    const QDateTime now(QDate(2027, 1, 1), QTime(12, 0, 0));
    const QString stem = path + QStringLiteral(".broken-20270101T120000");
    EXPECT_EQ(LocalRecordFile::asideName(path, now), stem);
    // A journal of an earlier one kept aside is that one's too.
    ASSERT_TRUE(writeFile(stem + QStringLiteral("-journal"), "j"));
    // Only the journal exists and the plain name itself is free, yet it is passed over: SQLite
    // finds a journal by the database's name and would take this one for the new file's.
    EXPECT_EQ(LocalRecordFile::asideName(path, now), stem + QStringLiteral("-2"));
    ASSERT_TRUE(writeFile(stem + QStringLiteral("-2"), "x"));
    EXPECT_EQ(LocalRecordFile::asideName(path, now), stem + QStringLiteral("-3"));
}

TEST(UnusableRecordsFile, ItsJournalGoesWithIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.sqlite"));
    ASSERT_TRUE(writeFile(path, "not a database"));
    // SQLite looks for the log under the database's name with -wal added, so the two must be
    // renamed alike to stay together.
    ASSERT_TRUE(writeFile(path + QStringLiteral("-wal"), "its log"));
    const QDateTime now(QDate(2027, 1, 1), QTime(12, 0, 0));
    const QString message =
        LocalRecordFile::keepAside(path, RecordsError(QStringLiteral("x"), RecordsError::Cause::NotADatabase), now);
    const QString aside = path + QStringLiteral(".broken-20270101T120000");
    EXPECT_EQ(fileBytes(aside), QByteArray("not a database"));
    EXPECT_EQ(fileBytes(aside + QStringLiteral("-wal")), QByteArray("its log"));
    // Both old names must be free afterwards: a log left behind would lie beside the new database
    // started at this path.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(aside))) << message.toStdString();
}

struct PlaceCase {
    const char *name;
    ScratchMount::State state;
    /// A records file with one record was there before the file system
    /// could no longer be written.
    bool earlierFile;
};

class UnwritableRecordsPlace : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(UnwritableRecordsPlace, KeepsTheRecordsInMemoryAndHandsThemBackWhole)
{
    const PlaceCase &c = GetParam();
    const QString name = QStringLiteral("records.sqlite");
    QByteArray earlierBytes;
    // The function given to the mount fills the folder while it can still be written. It sets
    // earlierBytes by reference, so the bytes are at hand for the comparison at the end.
    ScratchMount place(c.state, [&](const QString &folder) {
        if (!c.earlierFile)
            return;
        {
            // In a scope of its own, so that this store is shut down and gone before the file's
            // bytes are taken.
            RecordStore store(keepingConfig(QDir(folder).filePath(name)));
            store.submit(sampleRecord(ActionRecord::Kind::ConfigurationSaved));
            EXPECT_TRUE(store.shutDown());
        }
        earlierBytes = fileBytes(QDir(folder).filePath(name));
    });
    if (!place.unavailable().empty())
        GTEST_SKIP() << place.unavailable();
    const QString path = place.filePath(name);

    QList<ActionRecord> submitted;
    RecordStore store(keepingConfig(path));
    QSignalSpy failed(&store, &RecordStore::failed);
    QSignalSpy keptAside(&store, &RecordStore::keptAside);
    for (const ActionRecord::Kind kind : {ActionRecord::Kind::Identification, ActionRecord::Kind::ProductionCalibration,
                                          ActionRecord::Kind::EnvironmentalTest}) {
        submitted << sampleRecord(kind);
        // The size already counts the record just added, so the three times end in 1, 2 and 3: all
        // differ, and they rise in the order of submission.
        submitted.last().timeMs = 1741083330000 + submitted.size();
        store.submit(submitted.last());
    }
    ASSERT_TRUE(QTest::qWaitFor([&failed] { return !failed.isEmpty(); }, 5000));
    // Leaves time for further attempts after the first failure, so a record dropped at a retry
    // would show in the count.
    QTest::qWait(200);
    EXPECT_EQ(store.pending(), 3) << "the records wait; none is dropped";

    // Closing hands over the records still unwritten and the reason, and the store gives them up:
    // its count falls to 0 and a second close returns none.
    const RecordStore::Unkept unkept = store.close();
    EXPECT_TRUE(keptAside.isEmpty()) << "a file that cannot be written is no broken file";
    // Must end the test if it fails, because the loop below reads the records by index.
    ASSERT_EQ(unkept.records.size(), 3);
    EXPECT_FALSE(unkept.problem.isEmpty());
    for (qsizetype i = 0; i < submitted.size(); ++i)
        EXPECT_EQ(unkept.records[i], stamped(submitted[i], KeepingOrigin)) << i;
    EXPECT_EQ(store.pending(), 0) << "they are the caller's now";
    EXPECT_TRUE(store.close().records.isEmpty()) << "handed back once";
    if (c.earlierFile) {
        EXPECT_EQ(fileBytes(path), earlierBytes) << "a file that cannot be written is never kept aside";
    }

    // The form they are saved in is the one records import loads.
    QTemporaryDir elsewhere;
    // Saved to a folder of its own, since the place under test takes no file.
    const QString file = elsewhere.filePath(QStringLiteral("unkept.json"));
    RecordJson::save(file, unkept.records);
    EXPECT_EQ(RecordImport::readFile(file), unkept.records);
}

TEST_P(UnwritableRecordsPlace, ASaveOfTheRecordsThereFailsAndLeavesNoFile)
{
    const PlaceCase &c = GetParam();
    const QString name = QStringLiteral("unkept.json");
    const QByteArray earlierFile = "[]\n";
    ScratchMount place(c.state, [&](const QString &folder) {
        // Here the earlier file is a small JSON list and not a database, because the save writes
        // to this very name.
        if (c.earlierFile)
            writeFile(QDir(folder).filePath(name), earlierFile);
    });
    if (!place.unavailable().empty())
        GTEST_SKIP() << place.unavailable();
    const QString path = place.filePath(name);
    EXPECT_THROW(RecordJson::save(path, {sampleRecord(ActionRecord::Kind::Identification)}), RecordsError);
    // On a full file system a file may be created before its contents fail to fit, so both
    // outcomes are checked: an earlier file keeps its bytes, and otherwise nothing may stay under
    // the name.
    if (c.earlierFile)
        EXPECT_EQ(fileBytes(path), earlierFile) << "the file there is not replaced by a part of one";
    else
        EXPECT_FALSE(QFile::exists(path));
}

// Each state comes with and without an earlier file, as one already there must come through
// unchanged while a new one must not appear.
INSTANTIATE_TEST_SUITE_P(
    Places, UnwritableRecordsPlace,
    ::testing::Values(PlaceCase{"ReadOnly", ScratchMount::State::ReadOnly, false},
                      PlaceCase{"ReadOnlyWithAnEarlierFile", ScratchMount::State::ReadOnly, true},
                      PlaceCase{"Full", ScratchMount::State::Full, false},
                      PlaceCase{"FullWithAnEarlierFile", ScratchMount::State::Full, true}),
    [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

} // namespace
