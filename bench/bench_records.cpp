// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the production records: listing one sensor's records among
// 100,000 (the index on the sensor id at work), and what submitting a
// record costs the caller and how fast the local copy takes them.
//
//     bench_records [RECORDS]
//
// On SQLite always; also on PostgreSQL when VERROLINK_TEST_PG names a
// server (scripts/with-postgres.sh build/bench/bench_records).
#include "RecordConnection.h"
#include "RecordFactory.h"
#include "RecordQuery.h"
#include "RecordSchema.h"
#include "RecordStore.h"
#include "RecordWriter.h"
#include "RecordsError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

/// 50 records a sensor among 100,000.
constexpr int SensorCount = 2000;

// Pads the number to six digits, so 42 gives S000042 and ids stay equally long up to 999999.
QString sensorName(int n)
{
    return QStringLiteral("S%1").arg(n, 6, 10, QLatin1Char('0'));
}

/// A line's mix of actions: identification, writes, a calibration, a test.
ActionRecord makeRecord(int n, qint64 baseMs)
{
    // Record n belongs to sensor n modulo 2000: records 1 and 2001 both go to S000001, and 100,000
    // records give each sensor 50. As 2000 is a multiple of 4, the records of one sensor all take
    // the same case below.
    const RecordedSensor sensor{sensorName(n % SensorCount), QStringLiteral("AAB"), QStringLiteral("2410"),
                                QStringLiteral("0204"), QStringLiteral("25mm Verro sensor")};
    ActionRecord record;
    switch (n % 4) {
    case 0:
        record = RecordFactory::identification(sensor, {QStringLiteral("2410 0204 02AAB"), QStringLiteral("02"),
                                                        QStringLiteral("NVerro2Coil")},
                                               ActionRecord::Outcome::Pass);
        break;
    case 1:
        record = RecordFactory::configurationWrite(
            sensor, {QStringLiteral("Range"), QStringLiteral("1000"), QStringLiteral("1200"),
                     {QStringLiteral("CalR04B0"), QStringLiteral("C")}, true,
                     QStringLiteral("8004,0001,04B0,0000,0000,03E8,0032,0100,0050,0200,0180")},
            ActionRecord::Outcome::Pass);
        break;
    case 2:
        record = RecordFactory::productionCalibration(
            sensor, {QStringList(10, QStringLiteral("+0005")), 5, 1.0, 27, QStringLiteral("Piggy#1B04")},
            ActionRecord::Outcome::Pass);
        break;
    default:
        record = RecordFactory::environmentalTest(sensor, {0.42, 24, {}, QStringLiteral("Rms noise = 0.42% of full scale.")},
                                                  ActionRecord::Outcome::Pass);
        break;
    }
    record.station = QStringLiteral("bench-%1").arg(n % 3);
    record.operatorName = QStringLiteral("op");
    record.applicationVersion = QStringLiteral("0.1.0");
    // Records lie one second apart, in the order of n. The LL suffix makes the product 64 bits
    // wide; in a 32-bit int it would overflow from n = 2147484 on.
    record.timeMs = baseMs + n * 1000LL;
    return record;
}

void populate(RecordConnection &connection, int count)
{
    // The schema has to be in place before the first insert.
    RecordSchema().ensure(connection);
    RecordWriter writer(connection);
    // A fixed start in UTC gives the records the same times on every run and in every time zone.
    const qint64 base = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // One transaction covers up to 5000 inserts, which spares the fill a commit for each record. A
    // count of 12000 commits after 5000, 10000 and 12000 records.
    constexpr int Batch = 5000;
    for (int start = 0; start < count; start += Batch) {
        connection.begin();
        for (int n = start; n < std::min(count, start + Batch); ++n)
            writer.insert(makeRecord(n, base));
        connection.commit();
    }
}

// The values carry the unit of the samples passed to figures(): milliseconds for listings, the
// console and single records, microseconds for the bulk submit.
struct Figures {
    double median = 0;
    double p95 = 0;
    double p99 = 0;
    double max = 0;
};

// Takes a copy, so sorting leaves the caller's samples in their order. The vector must not be
// empty. For 200 samples it picks indexes 100, 190, 198 and 199; for 20 samples the 95th
// percentile is already the slowest, index 19.
Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 95 / 100], values[values.size() * 99 / 100], values.back()};
}

void measureListing(const char *label, RecordConnection &connection, int count)
{
    // With fewer records than sensors only the first ids exist: 100 records fill S000000 to
    // S000099. Drawing from those alone means a lookup has something to find.
    const int sensors = std::min(SensorCount, count);
    std::vector<double> ms;
    qsizetype listed = 0;
    for (int i = 0; i < 200; ++i) {
        RecordFilter filter;
        filter.sensorId = sensorName(int(QRandomGenerator::global()->bounded(sensors)));
        // Started after the filter is built, so drawing the id and formatting it are not part of
        // the figure.
        QElapsedTimer timer;
        timer.start();
        const QList<ActionRecord> records = RecordQuery(connection).records(filter);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        listed += records.size();
    }
    const Figures f = figures(ms);
    // The record count is an average in whole numbers: 10000 listed in 200 queries print as 50,
    // and a fraction is dropped.
    std::printf("%s: listing one sensor's %lld records (details and measurements) among %d: "
                "median %.2f ms, 95th percentile %.2f ms, slowest %.2f ms\n",
                label, static_cast<long long>(listed / 200), count, f.median, f.p95, f.max);
}

// The count is what this call adds; rows a server's database held before are not in the printed
// number.
void listing(const char *label, const RecordsUrl &url, int count)
{
    RecordConnection connection(url);
    connection.open();
    // The fill time includes setting up the schema, but not opening the connection.
    QElapsedTimer fill;
    fill.start();
    populate(connection, count);
    std::printf("%s: %d records kept in %.1f s\n", label, count, double(fill.elapsed()) / 1000.0);
    measureListing(label, connection, count);
    if (connection.isServer()) {
        // What the server's autovacuum does on its own a while after a
        // large change: until then the planner has no statistics of the
        // new rows and may scan the details instead of using their key.
        connection.execFixed(QStringLiteral("ANALYZE"));
        measureListing("PostgreSQL, analysed", connection, count);
    }
}

void submitting(const QString &dir)
{
    constexpr int Count = 10000;
    // A database file of its own keeps the rows of the listing measure out of this one.
    RecordStore::Config config = RecordStore::Config::forUrl(RecordsUrl::sqlite(dir + QStringLiteral("/submit.sqlite")));
    config.origin = RecordOrigin{QStringLiteral("bench"), QStringLiteral("op"), QStringLiteral("0.1.0")};
    RecordStore store(config);
    // All records are built before the clock starts, so that the loop below times submit() and not
    // makeRecord().
    std::vector<ActionRecord> records;
    records.reserve(Count);
    for (int n = 0; n < Count; ++n)
        records.push_back(makeRecord(n, QDateTime::currentMSecsSinceEpoch()));

    std::vector<double> us;
    us.reserve(Count);
    QElapsedTimer all;
    all.start();
    // The reference is not const because each record is moved into the store; the vector's
    // elements are not read afterwards.
    for (ActionRecord &record : records) {
        QElapsedTimer timer;
        timer.start();
        store.submit(std::move(record));
        us.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    const double submitMs = double(all.nsecsElapsed()) / 1e6;
    // processEvents() returns as soon as no event is due, so this loop spins rather than sleeps
    // until nothing is pending.
    while (store.pending() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Counted from the same start as submitMs, so it contains the submitting too. 10000 records
    // kept after 500 ms print as 20000 records/s.
    const double keptMs = double(all.nsecsElapsed()) / 1e6;
    const Figures f = figures(us);
    std::printf("submit: %d records, caller's side median %.2f us, 95th percentile %.2f us, 99th %.1f us, "
                "slowest %.1f us (%.1f ms for all); all kept on disk after %.0f ms (%.0f records/s)\n",
                Count, f.median, f.p95, f.p99, f.max, submitMs, keptMs, Count / keptMs * 1000.0);

    // One record at a time, as the application submits them: the time from
    // submit() until it is durably in the local copy.
    std::vector<double> single;
    // The queue is empty at the start of each round, so a round waits for its own record only.
    // Unlike the bulk figure, this time includes building the record.
    for (int n = 0; n < 50; ++n) {
        QElapsedTimer timer;
        timer.start();
        store.submit(makeRecord(n, QDateTime::currentMSecsSinceEpoch()));
        while (store.pending() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        single.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const Figures s = figures(single);
    std::printf("submit: one record alone is on disk after median %.2f ms, slowest %.2f ms\n", s.median, s.max);
}

} // namespace

/// The console program as a user runs it: `verrolink-cli records --sensor ID`
/// on the file just filled, start-up and printing included.
void measureConsole(const QString &file, int count)
{
    const QString program = QStringLiteral(VERROLINK_BINARY_DIR "/src/cli/verrolink-cli");
    const int sensors = std::min(SensorCount, count);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set in a copy of the environment that only the child process receives.
    environment.insert(QStringLiteral("VERROLINK_RECORDS"), QStringLiteral("sqlite:") + file);
    std::vector<double> ms;
    qsizetype lines = 0;
    for (int i = 0; i < 20; ++i) {
        QProcess cli;
        cli.setProcessEnvironment(environment);
        QElapsedTimer timer;
        // The clock starts before the process does, which brings program start-up into the figure.
        timer.start();
        cli.start(program, {QStringLiteral("records"), QStringLiteral("--sensor"),
                            sensorName(int(QRandomGenerator::global()->bounded(sensors)))});
        // A program that cannot start, runs past 30 s or exits with an error ends this measure
        // without figures; main() carries on with the next one.
        if (!cli.waitForFinished(30000) || cli.exitCode() != 0) {
            std::fprintf(stderr, "verrolink-cli records failed: %s\n", cli.readAllStandardError().constData());
            return;
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        lines += cli.readAllStandardOutput().count('\n');
    }
    const Figures f = figures(ms);
    std::printf("SQLite: verrolink-cli records --sensor ID among %d records, %lld lines printed: "
                "median %.1f ms, slowest %.1f ms (20 runs, start-up included)\n",
                count, static_cast<long long>(lines / 20), f.median, f.max);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and so runs with 1 record, as a negative number
    // does; only a missing argument gives 100000.
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    // Declared outside the try block, so the directory outlives the connections and the store, and
    // is removed when main() returns.
    QTemporaryDir dir;
    try {
        listing("SQLite", RecordsUrl::sqlite(dir.filePath(QStringLiteral("bench.sqlite"))), count);
        // Has to follow the SQLite listing, which fills this file and has released its connection
        // on return.
        measureConsole(dir.filePath(QStringLiteral("bench.sqlite")), count);
        // An unset variable and an empty one both skip the server.
        if (const QString server = qEnvironmentVariable("VERROLINK_TEST_PG"); !server.isEmpty())
            listing("PostgreSQL", RecordsUrl::parse(server), count);
        submitting(dir.path());
    } catch (const RecordsError &e) {
        std::fprintf(stderr, "bench_records: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
