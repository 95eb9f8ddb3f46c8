// SPDX-License-Identifier: GPL-3.0-or-later
// verrolink-cli stats run as the process it is, against records a store
// kept on SQLite or delivered to the server.
#include "CliProcess.h"
#include "RecordSamples.h"
#include "RecordsBackend.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the command line program against three records of one station and day, once per backend,
// and checks what it prints or writes. SetUp makes the records through a RecordStore: two
// production calibrations, one passed and one failed, and an identification. The tests then start
// the program with the same directory and records URL, so both sides meet only in the stored data.
// Nothing may be read before the store has no record pending, which SetUp waits for. The expected
// figures follow from the average errors 4 and 6 and the factor 27 given there.
class StatsCli : public ::testing::TestWithParam<Backend>
{
protected:
    // A skip or a failed assertion in here also keeps the test's body from running, so no test
    // reads records that were not delivered.
    void SetUp() override
    {
        if (const std::string why = m_where.unavailable(); !why.empty())
            GTEST_SKIP() << why;
        // The station name matters beyond this method: the line report is filtered by line-4 and
        // has it in its heading.
        const RecordOrigin origin{QStringLiteral("line-4"), QStringLiteral("ines"), QStringLiteral("9.9.9")};
        RecordStore store(m_where.config(origin));
        qint64 ms = QDateTime(QDate(2025, 3, 4), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();
        for (const int averageError : {4, 6}) {
            // The outcome is handed in, not worked out from the error: 6 lies inside the limits 1
            // to 12 and is still recorded as a fail. That gives one pass and one fail, a yield of
            // 0.5.
            ActionRecord r = RecordFactory::productionCalibration(
                sampleSensor(), {QStringList(10, QStringLiteral("+0005")), averageError, 1.0, 27, QStringLiteral("Piggy#1B04")},
                averageError == 4 ? ActionRecord::Outcome::Pass : ActionRecord::Outcome::Fail);
            // The hour is added before the time is taken, so the calibrations are at 09:00 and
            // 10:00 UTC, not 08:00. The identification below reuses the last value, 10:00.
            r.timeMs = ms += 3600000;
            store.submit(r);
        }
        ActionRecord identification = sampleRecord(ActionRecord::Kind::Identification);
        identification.timeMs = ms;
        store.submit(identification);
        // Delivery goes on after submit() returns; qWaitFor keeps the event loop running
        // meanwhile, for up to 20 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&store] { return store.pending() == 0; }, 20000));
    }

    // Puts the subcommand in front of the arguments and points the program at the place SetUp
    // wrote to.
    ProgramRun stats(const QStringList &arguments)
    {
        return cli(QStringList{QStringLiteral("stats")} + arguments, m_where.dir(), m_where.url().displayText());
    }

    // GoogleTest makes a new fixture for each test and sets the parameter before constructing it,
    // so GetParam() can be used here and each test has a backend object of its own.
    RecordsBackend m_where{GetParam()};
};

// The same day as both limits must still find the records of 09:00 and 10:00, so the day given to
// --until counts as part of the span.
TEST_P(StatsCli, JsonHasEveryKindsFiguresAndNullWhereNoneExists)
{
    const ProgramRun result = stats({QStringLiteral("--json"), QStringLiteral("--since"), QStringLiteral("2025-03-04"),
                                     QStringLiteral("--until"), QStringLiteral("2025-03-04")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonArray kinds = QJsonDocument::fromJson(result.out.toUtf8()).object().value(QStringLiteral("kinds")).toArray();
    ASSERT_EQ(kinds.size(), 2) << result.out.toStdString();
    const QJsonObject identification = kinds[0].toObject();
    EXPECT_EQ(identification.value(QStringLiteral("kind")).toString(), QStringLiteral("identification"));
    EXPECT_TRUE(identification.value(QStringLiteral("measurements")).toArray().isEmpty());

    const QJsonObject calibration = kinds[1].toObject();
    EXPECT_EQ(calibration.value(QStringLiteral("records")).toInt(), 2);
    EXPECT_EQ(calibration.value(QStringLiteral("pass")).toInt(), 1);
    EXPECT_EQ(calibration.value(QStringLiteral("fail")).toInt(), 1);
    EXPECT_EQ(calibration.value(QStringLiteral("aborted")).toInt(), 0);
    EXPECT_EQ(calibration.value(QStringLiteral("done")).toInt(), 0);
    // One pass of two judged records, as a fraction; the table prints the same figure as 50.0 %.
    EXPECT_EQ(calibration.value(QStringLiteral("yield")).toDouble(), 0.5);
    // Both stay empty if no measurement has the name. The figures read from them would then be 0
    // and the checks below fail.
    QJsonObject error;
    QJsonObject sample;
    for (const QJsonValue &m : calibration.value(QStringLiteral("measurements")).toArray()) {
        if (m.toObject().value(QStringLiteral("name")) == QStringLiteral("Average error"))
            error = m.toObject();
        if (m.toObject().value(QStringLiteral("name")) == QStringLiteral("Sample 1"))
            sample = m.toObject();
    }
    // 4 and 6: mean 5, s = sqrt(2), Cpk = min(12 - 5, 5 - 1) / 3 sqrt(2).
    EXPECT_EQ(error.value(QStringLiteral("unit")).toString(), QStringLiteral("counts"));
    EXPECT_EQ(error.value(QStringLiteral("n")).toInt(), 2);
    EXPECT_DOUBLE_EQ(error.value(QStringLiteral("mean")).toDouble(), 5.0);
    // The sample deviation, divided by n - 1: (1 + 1) / 1 = 2, and its root.
    EXPECT_DOUBLE_EQ(error.value(QStringLiteral("stddev")).toDouble(), std::sqrt(2.0));
    EXPECT_EQ(error.value(QStringLiteral("min")).toDouble(), 4.0);
    EXPECT_EQ(error.value(QStringLiteral("max")).toDouble(), 6.0);
    EXPECT_EQ(error.value(QStringLiteral("lower")).toDouble(), 1.0);
    EXPECT_EQ(error.value(QStringLiteral("upper")).toDouble(), 12.0);
    EXPECT_NEAR(error.value(QStringLiteral("cpk")).toDouble(), 4.0 / (3.0 * std::sqrt(2.0)), 1e-12);
    // A key that is missing gives an undefined value, for which isNull() is false. The keys
    // therefore have to be there and hold null, and Sample 1 has to have been found.
    for (const char *none : {"lower", "upper", "cpk"})
        EXPECT_TRUE(sample.value(QLatin1String(none)).isNull()) << none;

    // A span without records is no error: the program ends with 0 and an empty list.
    const ProgramRun nextDay = stats({QStringLiteral("--json"), QStringLiteral("--since"), QStringLiteral("2025-03-05")});
    ASSERT_EQ(nextDay.status, 0) << nextDay.err.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(nextDay.out.toUtf8()).object().value(QStringLiteral("kinds")).toArray().isEmpty());
}

// The same figures as text. Both forms list the ten samples first, then the average error and last
// the factor, which the fixed indexes below depend on.
TEST_P(StatsCli, TableAndCsv)
{
    const ProgramRun table = stats({QStringLiteral("--kind"), QStringLiteral("calibration")});
    ASSERT_EQ(table.status, 0) << table.err.toStdString();
    const QStringList lines = table.out.split(u'\n', Qt::SkipEmptyParts);
    // A summary, a heading and 12 measurements: ten samples, the average error and the factor.
    ASSERT_EQ(lines.size(), 14) << table.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Production calibration (calibration): 2 records, 1 pass, 1 fail, 0 aborted, "
                                       "0 done, yield 50.0 %"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Mean"))) << lines[1].toStdString();
    // simplified() reduces the padding between columns to single spaces, so the widths are free to
    // change. The last figure is 4 / (3 × 1.41421) = 0.942809.
    EXPECT_TRUE(lines[12].simplified().startsWith(QStringLiteral("Average error counts 2 5 1.41421 4 6 1 12 0.942809")))
        << lines[12].toStdString();

    const ProgramRun csv = stats({QStringLiteral("--csv")});
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    const QStringList rows = csv.out.split(u'\n', Qt::SkipEmptyParts);
    // The heading, one row for the identification although it has no measurements, and one for
    // each of the calibration's 12.
    ASSERT_EQ(rows.size(), 1 + 1 + 12) << csv.out.toStdString();
    // An identification judges nothing: it is done, and its kind has no yield.
    EXPECT_EQ(rows[1], QStringLiteral("identification,1,0,0,0,1,,,,,,,,,,,"));
    // Both calibrations have the factor 27, so the deviation is 0 and minimum and maximum are
    // equal. The two commas after the name enclose an empty unit. The comparison ends after the
    // upper limit.
    EXPECT_TRUE(rows[13].startsWith(QStringLiteral("calibration,2,1,1,0,0,0.5,Cal factor,,2,27,0,27,27,0,255,")))
        << rows[13].toStdString();
}

// The HTML is asked for by station, the PDF without one; all three records are from line-4, so
// both cover the same records.
TEST_P(StatsCli, LineReportAsOneHtmlFileAndAsPdf)
{
    const QString html = m_where.dir() + QStringLiteral("/line.html");
    const ProgramRun written = cli({QStringLiteral("report"), QStringLiteral("--line"), QStringLiteral("--station"),
                                    QStringLiteral("line-4"), QStringLiteral("--html"), html},
                                   m_where.dir(), m_where.url().displayText());
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    // The count takes in the identification as well as the two calibrations.
    EXPECT_EQ(written.out, QStringLiteral("Wrote the line report (3 records) in %1.\n").arg(html));
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<h1>Line report of station line-4</h1>")));
    // The identification's yield chart, then the calibration's, and a
    // histogram and control chart of each of its measurements with limits:
    // the average error and the factor at least.
    const qsizetype pictures = text.count(QStringLiteral("src=\"data:image/png;base64,"));
    EXPECT_GE(pictures, 2 + 2 * 2);
    EXPECT_FALSE(text.contains(QStringLiteral("src=\"\""))) << "every chart is inside the file";
    EXPECT_TRUE(text.contains(QStringLiteral("<td>Average error</td><td>counts</td><td>2</td><td>5</td>")));

    const QString pdf = m_where.dir() + QStringLiteral("/line.pdf");
    const ProgramRun printed = cli({QStringLiteral("report"), QStringLiteral("--line"), QStringLiteral("--pdf"), pdf},
                                   m_where.dir(), m_where.url().displayText());
    ASSERT_EQ(printed.status, 0) << printed.err.toStdString();
    // The last argument "-" makes pdftotext write to standard output, where the text can be
    // searched. The test needs pdftotext and pdfimages to be installed.
    const ProgramRun pdfText = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")},
                                   m_where.dir(), QString());
    ASSERT_EQ(pdfText.status, 0) << pdfText.err.toStdString();
    for (const char *expected : {"Line report", "Production calibration", "Yield", "50.0%", "Average error"})
        EXPECT_TRUE(pdfText.out.contains(QLatin1String(expected))) << expected;
    // With -list the pictures are only listed, not extracted into files.
    const ProgramRun images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, m_where.dir(), QString());
    ASSERT_EQ(images.status, 0) << images.err.toStdString();
    EXPECT_GE(images.out.count(QStringLiteral("image")), 2 + 2 * 2) << images.out.toStdString();
}

// The name function puts the backend into each test's name, so a result shows which one it belongs
// to.
INSTANTIATE_TEST_SUITE_P(Backends, StatsCli, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend> &info) { return backendName(info.param); });

} // namespace
