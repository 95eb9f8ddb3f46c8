// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the production statistics over a million records: the figures
// of every kind as verrolink-cli stats prints them, the same for one
// station and a week, and everything the line report and the statistics
// view read (each kind's daily yield, each measurement's histogram and
// latest values).
//
//     bench_stats [RECORDS]
//
// On SQLite always; also on PostgreSQL when VERROLINK_TEST_PG names a
// server (scripts/with-postgres.sh build/bench/bench_stats). The records
// are made by the database itself, one statement a table, since a million
// inserts from here would take longer than everything measured.
#include "LineFigures.h"
#include "RecordConnection.h"
#include "RecordSchema.h"
#include "RecordsError.h"
#include "StatisticsQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Fills a database with made-up records and prints how long the statistics reads take. main runs
// measure for SQLite first and then, when a server is named, for PostgreSQL. measure lets populate
// write the rows, reopens the database read-only, times the queries in this process and last times
// the command-line program on the same data. The read timings go through timed, and a RecordsError
// that reaches main ends the run with status 1.
constexpr qint64 StepMs = 600;

qint64 baseMs()
{
    // A fixed UTC start gives the records the same times on every run and in every time zone.
    return QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

/// A line's mix: three calibrations with an average error (limits 1..12)
/// and a factor (0..255) to each identification; one calibration in
/// twenty fails, one in a hundred is aborted; three stations.
void populate(RecordConnection &connection, int count)
{
    RecordSchema().ensure(connection);
    // Both forms yield 0 to count - 1 inclusive, hence the count - 1; a count of 1 gives the
    // single row 0.
    const QString numbers =
        connection.isServer()
            ? QStringLiteral("SELECT i FROM generate_series(0, %1) AS g(i)").arg(count - 1)
            : QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                             "SELECT i FROM g")
                  .arg(count - 1);
    connection.begin();
    // The aborted and failed remainders (1 of 100, 3 of 20) are odd, so they never fall on an
    // identification, where i is a multiple of 4. A hundred consecutive records hold 25
    // identifications, 5 failures (3, 23, 43, 63, 83) and 1 abort. The space after each modulo
    // sign keeps QString::arg from taking it for a place marker.
    connection.execFixed(
        QStringLiteral(
            "INSERT INTO action_record (id, recorded_at, station, operator, application_version, sensor_id, "
            "type_code, firmware, version, type_name, kind, outcome, reason) "
            "SELECT 'bench-' || i, %1 + i * %2, 'bench-' || (i % 3), 'op', '0.1.0', 'S' || (i % 250000), 'AAB', "
            "'2410', '0204', '25mm Verro sensor', "
            "CASE WHEN i % 4 = 0 THEN 'identification' ELSE 'calibration' END, "
            "CASE WHEN i % 4 = 0 THEN 'pass' WHEN i % 100 = 1 THEN 'aborted' WHEN i % 20 = 3 THEN 'fail' "
            "ELSE 'pass' END, '' FROM (%3) AS n")
            .arg(baseMs())
            .arg(StepMs)
            .arg(numbers));
    // Needs the action rows above, whose seq it refers to. The remainder spreads the values over 1
    // to 11, inside the limits: seq 1 gives 1 + 10 = 11, seq 2 gives 10.
    connection.execFixed(QStringLiteral(
        "INSERT INTO record_measurement (record_seq, position, name, value, unit, lower_limit, upper_limit, held) "
        "SELECT seq, 0, 'Average error', 1 + (seq * 7919) % 11, 'counts', 1, 12, 1 FROM action_record "
        "WHERE kind = 'calibration'"));
    // Values run from 20 to 34; seq 1 gives 20 + 14 = 34.
    connection.execFixed(QStringLiteral(
        "INSERT INTO record_measurement (record_seq, position, name, value, unit, lower_limit, upper_limit, held) "
        "SELECT seq, 1, 'Cal factor', 20 + (seq * 104729) % 15, '', 0, 255, 1 FROM action_record "
        "WHERE kind = 'calibration'"));
    connection.commit();
    // PostgreSQL plans from gathered table statistics, which a bulk load leaves out of date until
    // they are refreshed.
    if (connection.isServer())
        connection.execFixed(QStringLiteral("ANALYZE"));
}

struct Figures {
    double median = 0;
    double max = 0;
};

// Needs at least one run, since the result indexes the sorted times: 5 runs take the third, 3 runs
// the second. No warm-up run is discarded, so a cold first run counts too.
Figures timed(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void measureConsole(const char *label, const QString &url, int count)
{
    const QString program = QStringLiteral(VERROLINK_BINARY_DIR "/src/cli/verrolink-cli");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VERROLINK_RECORDS"), url);
    bool failed = false;
    const Figures f = timed(5, [&] {
        QProcess cli;
        cli.setProcessEnvironment(environment);
        cli.start(program, {QStringLiteral("stats")});
        // False covers a program that did not start as well as one still running after two
        // minutes. A failure suppresses the result line but does not stop the remaining runs.
        if (!cli.waitForFinished(120000) || cli.exitCode() != 0) {
            std::fprintf(stderr, "verrolink-cli stats failed: %s\n", cli.readAllStandardError().constData());
            failed = true;
        }
    });
    if (!failed)
        std::printf("%s: verrolink-cli stats over %d records: median %.0f ms, slowest %.0f ms (5 runs, start-up "
                    "included)\n",
                    label, count, f.median, f.max);
}

void measure(const char *label, const RecordsUrl &url, int count)
{
    {
        // The inner scope destroys the writing connection before the read-only one opens.
        RecordConnection connection(url);
        connection.open();
        QElapsedTimer fill;
        fill.start();
        populate(connection, count);
        std::printf("%s: %d records made in %.1f s\n", label, count, double(fill.elapsed()) / 1000.0);
    }
    RecordConnection connection(url, RecordConnection::Mode::ReadOnly);
    connection.open();
    StatisticsQuery query(connection);
    qint64 records = 0;
    const Figures all = timed(5, [&] {
        // Reset in each run, or the printed total would be five times too high.
        records = 0;
        for (const KindStatistics &k : query.kinds({}))
            records += k.records;
    });
    std::printf("%s: every kind's figures over %lld records: median %.0f ms, slowest %.0f ms\n", label,
                static_cast<long long>(records), all.median, all.max);

    StatisticsFilter week;
    week.station = QStringLiteral("bench-1");
    // Counted back from the end of the data, not from today. A million records at 600 ms span just
    // under seven days, so at the default count the station does the narrowing.
    week.sinceMs = baseMs() + (qint64(count) * StepMs) - 7 * 86'400'000LL;
    const Figures narrow = timed(5, [&] { query.kinds(week); });
    std::printf("%s: the same for one station's last week: median %.0f ms, slowest %.0f ms\n", label, narrow.median,
                narrow.max);

    const Figures line = timed(3, [&] { LineFigures::read(query, {}); });
    std::printf("%s: everything the line report reads (figures, daily yields, histograms, latest values): "
                "median %.0f ms, slowest %.0f ms\n",
                label, line.median, line.max);
    measureConsole(label, url.isServer() ? qEnvironmentVariable("VERROLINK_TEST_PG") : url.displayText(), count);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1.
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000000;
    // Declared outside the try block so the SQLite file outlasts its measurement; the directory is
    // removed when main returns.
    QTemporaryDir dir;
    try {
        measure("SQLite", RecordsUrl::sqlite(dir.filePath(QStringLiteral("stats.sqlite"))), count);
        if (const QString server = qEnvironmentVariable("VERROLINK_TEST_PG"); !server.isEmpty())
            measure("PostgreSQL", RecordsUrl::parse(server), count);
    } catch (const RecordsError &e) {
        std::fprintf(stderr, "bench_stats: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
