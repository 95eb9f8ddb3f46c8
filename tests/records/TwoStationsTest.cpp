// SPDX-License-Identifier: GPL-3.0-or-later
// Two stations of a line, two processes, writing to one new server at the
// same moment: both make the tables without tripping over each other, and
// every record arrives exactly once, in each station's order.
#include "RecordQuery.h"
#include "RecordsBackend.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

// Starts the station program twice against one PostgreSQL server, waits for both processes and
// then reads the server's rows to see what arrived. Each process gets its station's name, the
// number of records and an SQLite file of its own as arguments, and the server through the
// environment. The program is looked for under the directory in VERROLINK_BINARY_DIR, or under the
// one compiled in if that variable is empty.
QString stationProgram()
{
    const QString dir = qEnvironmentVariable("VERROLINK_BINARY_DIR");
    return (dir.isEmpty() ? QStringLiteral(VERROLINK_BINARY_DIR) : dir)
           + QStringLiteral("/tests/verrolink-test-station");
}

TEST(TwoStations, WritingAtOnceEveryRecordArrivesOnceInEachStationsOrder)
{
    RecordsBackend where(Backend::Postgres);
    if (const std::string why = where.unavailable(); !why.empty())
        GTEST_SKIP() << why;
    constexpr int PerStation = 150;
    const QStringList stations{QStringLiteral("line-1"), QStringLiteral("line-2")};

    // A copy of this process's environment with one variable set, so the stations keep the search
    // paths they need to start.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(RecordsUrl::EnvironmentVariable), where.url().displayText());
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QString &station : stations) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        // start() does not wait for the program to finish, so the second station starts while the
        // first is at work.
        process->start(stationProgram(), {station, QString::number(PerStation),
                                          where.dir() + QStringLiteral("/") + station + QStringLiteral(".sqlite")});
        processes.push_back(std::move(process));
    }
    // A loop of its own: waiting right after each start would run the stations one after the
    // other.
    for (auto &process : processes) {
        ASSERT_TRUE(process->waitForFinished(90000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }

    RecordConnection server(where.url(), RecordConnection::Mode::ReadOnly);
    server.open();
    // The condition is true for every row, and the order is that of the rows in the table.
    const QList<RecordQuery::Row> rows =
        RecordQuery(server).rows(QStringLiteral("1 = 1"), {}, RecordQuery::Order::ByRow);
    ASSERT_EQ(rows.size(), PerStation * stations.size());
    // Sequence numbers by station, in the order read. How the two stations interleave is left
    // open.
    std::map<QString, QList<int>> arrivals;
    QSet<QUuid> ids;
    for (const RecordQuery::Row &row : rows) {
        arrivals[row.record.station] << row.record.details.value(QStringLiteral("Sequence")).toInt();
        ids.insert(row.record.id);
    }
    // The row count alone would also be right if one record were lost and another stored twice.
    EXPECT_EQ(ids.size(), rows.size()) << "no record twice";
    QList<int> expected;
    for (int n = 0; n < PerStation; ++n)
        expected << n;
    // Comparing with 0 to 149 in order finds a missing, a repeated and a misplaced record alike.
    for (const QString &station : stations)
        EXPECT_EQ(arrivals[station], expected) << station.toStdString();
}

} // namespace
