// SPDX-License-Identifier: GPL-3.0-or-later
// Delivery to the server through the local copy: records wait while the
// server cannot be reached and are counted; they arrive in order, exactly
// once, when it is back, also across a restart of the store and a delivery
// repeated; a record the server refuses is reported and kept locally.
#include "RecordConnection.h"
#include "RecordQuery.h"
#include "RecordSamples.h"
#include "RecordSchema.h"
#include "RecordSpool.h"
#include "RecordWriter.h"
#include "RecordsBackend.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Configured in each store of these tests. The read test sets it against a record stamped line-4,
// which is how this station's own records are told from the rest.
const RecordOrigin LineOrigin{QStringLiteral("line-3"), QStringLiteral("bob"), QStringLiteral("9.9.9")};

// Kind follows n's parity and the sensor follows n % 3, so neighbouring records differ:
// numbered(4) is an Identification of sensor S1 with Sequence "4", numbered(5) a
// ConfigurationWrite of S2.
ActionRecord numbered(int n)
{
    ActionRecord record = sampleRecord(n % 2 ? ActionRecord::Kind::ConfigurationWrite : ActionRecord::Kind::Identification,
                                       sampleSensor(QStringLiteral("S%1").arg(n % 3)));
    // The number travels as a detail of the record, so sequences() can read the order back from
    // whichever database the record ended in.
    record.details.insert(QStringLiteral("Sequence"), QString::number(n));
    return record;
}

/// The records waiting in a local copy; -1 while there is none yet.
int waitingIn(const QString &localPath)
{
    // Opens a new read-only connection at each call, so it can be polled while a store works on
    // the same file. Any RecordsError gives -1, which no expected count equals, so a file that
    // cannot be read never passes for an empty one.
    try {
        RecordConnection local(RecordsUrl::sqlite(localPath), RecordConnection::Mode::ReadOnly);
        local.open();
        return RecordSpool(local).waitingCount();
    } catch (const RecordsError &) {
        return -1;
    }
}

/// The server's records in the order they arrived.
QList<ActionRecord> arrived(const RecordsUrl &url)
{
    RecordConnection server(url, RecordConnection::Mode::ReadOnly);
    server.open();
    QList<ActionRecord> records;
    // The condition holds for every row, so nothing is filtered out. The order is by row and not
    // by the records' own times, since the order of arrival is what the tests compare.
    for (RecordQuery::Row &row : RecordQuery(server).rows(QStringLiteral("1 = 1"), {}, RecordQuery::Order::ByRow))
        records << row.record;
    return records;
}

// Adds one entry per record, so the list is as long as the records read, and a lost or doubled
// record changes it.
QStringList sequences(const QList<ActionRecord> &records)
{
    QStringList numbers;
    for (const ActionRecord &r : records)
        numbers << r.details.value(QStringLiteral("Sequence"));
    return numbers;
}

// The end is excluded: upTo(4) gives "0", "1", "2", "3", the Sequence values of numbered(0) to
// numbered(3).
QStringList upTo(int count)
{
    QStringList numbers;
    for (int n = 0; n < count; ++n)
        numbers << QString::number(n);
    return numbers;
}

TEST(RecordDelivery, WithoutAServerTheRecordsWaitAreCountedAndSurviveARestart)
{
    QTemporaryDir dir;
    // A socket directory where no server listens.
    RecordsUrl nowhere = RecordsUrl::parse(QStringLiteral("postgresql://verrolink@%1:5999/none")
                                               .arg(QString(dir.filePath(QStringLiteral("no-server"))).replace(u'/', QStringLiteral("%2F"))));
    // The folder's slashes are written as %2F because a plain one would end the host part of the
    // URL. The check keeps a URL that does not parse from passing for a server that cannot be
    // reached.
    ASSERT_TRUE(nowhere.isValid()) << nowhere.error.toStdString();
    RecordStore::Config config = RecordStore::Config::forUrl(nowhere);
    config.localPath = dir.filePath(QStringLiteral("local.sqlite"));
    config.origin = LineOrigin;
    // Short retry times let several attempts fall into the 300 ms wait below, which is what shows
    // that a lasting problem is not told again.
    config.firstRetry = std::chrono::milliseconds(50);
    config.lastRetry = std::chrono::milliseconds(100);
    {
        RecordStore store(config);
        // The spies are connected before the first submit, so no signal that follows from it is
        // missed.
        QSignalSpy pending(&store, &RecordStore::pendingChanged);
        QSignalSpy problem(&store, &RecordStore::deliveryProblem);
        for (int n = 0; n < 5; ++n)
            store.submit(numbered(n));
        ASSERT_TRUE(QTest::qWaitFor([&problem] { return !problem.isEmpty(); }, 10000));
        EXPECT_FALSE(problem.constFirst().constFirst().toString().isEmpty());
        QTest::qWait(300);
        EXPECT_EQ(store.pending(), 5);
        EXPECT_EQ(pending.constLast().constFirst().toInt(), 5);
        EXPECT_EQ(problem.size(), 1) << "a problem that stays is told once, not at every retry";
    }
    // The store has gone out of scope, so the five are counted from the file alone.
    EXPECT_EQ(waitingIn(config.localPath), 5);
    // The same configuration means the same local file. Nothing is submitted to this store, so a
    // count of 5 can only come from what the first one left.
    RecordStore again(config);
    QSignalSpy pending(&again, &RecordStore::pendingChanged);
    ASSERT_TRUE(QTest::qWaitFor([&pending] { return !pending.isEmpty(); }, 5000));
    EXPECT_EQ(pending.constLast().constFirst().toInt(), 5) << "the waiting records are counted at start";
    EXPECT_EQ(sequences(RecordQuery::read(RecordsUrl::sqlite(config.localPath), {})).size(), 5);
}

class RecordDeliveryToServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running. GoogleTest makes a new fixture for
        // each test, so m_where is made anew each time too.
        if (const std::string why = m_where.unavailable(); !why.empty())
            GTEST_SKIP() << why;
    }
    RecordsBackend m_where{Backend::Postgres};
};

TEST_F(RecordDeliveryToServer, AServerThatGoesDownGetsEveryRecordOnceInOrderWhenBack)
{
    RecordStore store(m_where.config(LineOrigin));
    QSignalSpy pending(&store, &RecordStore::pendingChanged);
    QSignalSpy problem(&store, &RecordStore::deliveryProblem);
    for (int n = 0; n < 3; ++n)
        store.submit(numbered(n));
    // The first three must be delivered before the server stops; then exactly the seven sent
    // during the outage, 3 to 9, are left to wait.
    ASSERT_TRUE(QTest::qWaitFor([&store] { return store.pending() == 0; }, 10000));

    // Declared after the store and so destroyed before it: if an ASSERT ends the test early, the
    // server is started again before the store is torn down.
    PgServerOutage outage;
    ASSERT_TRUE(outage.stopped());
    for (int n = 3; n < 10; ++n)
        store.submit(numbered(n));
    ASSERT_TRUE(QTest::qWaitFor([&problem] { return !problem.isEmpty(); }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(store.pending(), 7);
    EXPECT_EQ(pending.constLast().constFirst().toInt(), 7);
    EXPECT_TRUE(QTest::qWaitFor([this] { return waitingIn(m_where.localPath()) == 7; }, 10000))
        << "kept locally while they wait";

    ASSERT_TRUE(outage.restart());
    // Waits on the last count signalled and not on pending(), so the signal itself is shown to
    // come down to 0.
    EXPECT_TRUE(QTest::qWaitFor([&pending] { return pending.constLast().constFirst().toInt() == 0; }, 20000));
    // An empty text in deliveryProblem is how the store tells that the problem is over.
    EXPECT_TRUE(QTest::qWaitFor([&problem] { return problem.constLast().constFirst().toString().isEmpty(); }, 5000))
        << "delivery works again";
    // One comparison covers loss, repetition and order: a missing, doubled or displaced record
    // each makes the list differ from 0 to 9.
    EXPECT_EQ(sequences(arrived(m_where.url())), upTo(10));
}

TEST_F(RecordDeliveryToServer, RecordsKeptWhileTheServerWasNeverThereArriveWhenItStarts)
{
    PgServerOutage outage;
    ASSERT_TRUE(outage.stopped());
    {
        RecordStore store(m_where.config(LineOrigin));
        QSignalSpy pending(&store, &RecordStore::pendingChanged);
        for (int n = 0; n < 4; ++n)
            store.submit(numbered(n));
        // Waits for the file and not for pending(), because the store is destroyed next and its
        // successor can find only what the file holds.
        ASSERT_TRUE(QTest::qWaitFor([&store] { return waitingIn(store.config().localPath) == 4; }, 10000));
        EXPECT_EQ(pending.constLast().constFirst().toInt(), 4);
    }
    // The station restarts, still without its server, and then the server comes.
    RecordStore again(m_where.config(LineOrigin));
    QSignalSpy pending(&again, &RecordStore::pendingChanged);
    ASSERT_TRUE(QTest::qWaitFor([&pending] { return !pending.isEmpty(); }, 5000));
    // The server is still down, so nothing can be delivered before the first signal, and it must
    // carry all four. Restarting the server any earlier would make this count uncertain.
    EXPECT_EQ(pending.constFirst().constFirst().toInt(), 4);
    ASSERT_TRUE(outage.restart());
    ASSERT_TRUE(QTest::qWaitFor([&again] { return again.pending() == 0; }, 20000));
    EXPECT_EQ(sequences(arrived(m_where.url())), upTo(4));
}

TEST_F(RecordDeliveryToServer, DeliveringAgainAfterALostMarkAddsNothing)
{
    {
        RecordStore store(m_where.config(LineOrigin));
        for (int n = 0; n < 6; ++n)
            store.submit(numbered(n));
        ASSERT_TRUE(QTest::qWaitFor([&store] { return store.pending() == 0; }, 10000));
    }
    // Taken as whole records, so the later comparison also notices a detail or measurement written
    // twice.
    const QList<ActionRecord> first = arrived(m_where.url());
    ASSERT_EQ(first.size(), 6);
    {
        // As if the station had stopped between the server's commit and
        // the local mark: everything waits again.
        RecordConnection local(RecordsUrl::sqlite(m_where.localPath()));
        local.open();
        // Runs with no store open on the file. A row without delivered_at counts as waiting, as
        // the check for 6 below confirms.
        local.execFixed(QStringLiteral("UPDATE delivery SET delivered_at = NULL"));
    }
    ASSERT_EQ(waitingIn(m_where.localPath()), 6);
    RecordStore again(m_where.config(LineOrigin));
    QSignalSpy problem(&again, &RecordStore::deliveryProblem);
    // The store may deliver all six before a spy on its count could be
    // connected: what is looked at is the local copy's marks.
    ASSERT_TRUE(QTest::qWaitFor([this] { return waitingIn(m_where.localPath()) == 0; }, 20000))
        << (problem.isEmpty() ? std::string("no delivery problem told")
                              : problem.constLast().constFirst().toString().toStdString());
    EXPECT_TRUE(QTest::qWaitFor([&again] { return again.pending() == 0; }, 5000));
    EXPECT_EQ(arrived(m_where.url()), first) << "no record, detail or measurement twice";
    EXPECT_EQ(waitingIn(m_where.localPath()), 0);
}

TEST_F(RecordDeliveryToServer, ARecordTheServerRefusesIsReportedAndTheRestDelivered)
{
    {
        // A rule of the site's server that this station's copy does not have.
        RecordConnection server(m_where.url());
        server.open();
        // No store has run in this test yet, so the tables must be made here before one can be
        // altered.
        RecordSchema().ensure(server);
        // A CHECK fails only when its condition is false, so a record whose reason is NULL would
        // still pass; only the exact text is refused.
        server.execFixed(QStringLiteral("ALTER TABLE action_record ADD CONSTRAINT site_rule CHECK (reason <> 'refuse me')"));
    }
    RecordStore store(m_where.config(LineOrigin));
    QSignalSpy failed(&store, &RecordStore::failed);
    for (int n = 0; n < 5; ++n) {
        ActionRecord record = numbered(n);
        if (n == 2)
            record.reason = QStringLiteral("refuse me");
        store.submit(record);
    }
    // The refused record leaves the pending count too, or it would stay at 1 and this wait would
    // run out.
    ASSERT_TRUE(QTest::qWaitFor([&store, &failed] { return store.pending() == 0 && !failed.isEmpty(); }, 10000));
    QTest::qWait(100);
    ASSERT_EQ(failed.size(), 1);
    const QString message = failed.constFirst().constFirst().toString();
    EXPECT_TRUE(message.contains(QStringLiteral("refused"))) << message.toStdString();
    // The refused record is n = 2, whose sensor is S2 by 2 % 3, so the message must name the
    // sensor concerned.
    EXPECT_TRUE(message.contains(QStringLiteral("S2"))) << message.toStdString();
    EXPECT_EQ(sequences(arrived(m_where.url())), (QStringList{"0", "1", "3", "4"}));
    EXPECT_EQ(RecordQuery::read(RecordsUrl::sqlite(m_where.localPath()), {}).size(), 5) << "kept on the station";
}

TEST_F(RecordDeliveryToServer, ReadsComeFromTheServerOrFromTheLocalCopyWhenItIsDown)
{
    RecordStore store(m_where.config(LineOrigin));
    for (int n = 0; n < 4; ++n)
        store.submit(numbered(n));
    ASSERT_TRUE(QTest::qWaitFor([&store] { return store.pending() == 0; }, 10000));
    {
        // Another station's record, on the server only.
        RecordConnection server(m_where.url());
        server.open();
        server.begin();
        // Stamped here by hand, as it goes straight to the server and passes through no store. It
        // never enters this station's local copy.
        ActionRecord other = stamped(numbered(10), RecordOrigin{QStringLiteral("line-4"), {}, {}});
        RecordWriter(server).insert(other);
        server.commit();
    }
    QSignalSpy read(&store, &RecordSource::recordsRead);
    const quint64 ticket = store.read(RecordFilter{});
    ASSERT_TRUE(QTest::qWaitFor([&read] { return !read.isEmpty(); }, 10000));
    // The answer comes by signal and carries the ticket read() returned, which ties it to its
    // request.
    EXPECT_EQ(read.constFirst().at(0).toULongLong(), ticket);
    // Four of this station's and the one from line-4; the empty third argument below goes with an
    // answer from the server.
    EXPECT_EQ(read.constFirst().at(1).value<QList<ActionRecord>>().size(), 5);
    EXPECT_TRUE(read.constFirst().at(2).toString().isEmpty());

    PgServerOutage outage;
    ASSERT_TRUE(outage.stopped());
    store.read(RecordFilter{});
    // The spy still holds the first answer, so the one given during the outage is the second.
    ASSERT_TRUE(QTest::qWaitFor([&read] { return read.size() == 2; }, 10000));
    EXPECT_EQ(read.constLast().at(1).value<QList<ActionRecord>>().size(), 4) << "this station's own";
    EXPECT_TRUE(read.constLast().at(2).toString().contains(QStringLiteral("cannot be read")));
}

} // namespace
