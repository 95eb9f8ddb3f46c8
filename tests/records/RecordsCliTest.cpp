// SPDX-License-Identifier: GPL-3.0-or-later
// verrolink-cli records and report, run as the processes they are, against
// records a store kept on SQLite or delivered to the server.
#include "RecordJson.h"
#include "RecordSamples.h"
#include "CliProcess.h"
#include "RecordsBackend.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const RecordOrigin CliOrigin{QStringLiteral("bench-7"), QStringLiteral("cara"), QStringLiteral("9.9.9")};

class RecordsCli : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (const std::string why = m_where.unavailable(); !why.empty())
            GTEST_SKIP() << why;
    }

    /// Keeps the records through a store, as the application does.
    void keep(const QList<ActionRecord> &records)
    {
        RecordStore store(m_where.config(CliOrigin));
        for (const ActionRecord &r : records)
            store.submit(r);
        ASSERT_TRUE(QTest::qWaitFor([&store] { return store.pending() == 0; }, 20000));
    }

    ProgramRun records(const QStringList &arguments)
    {
        return cli(QStringList{QStringLiteral("records")} + arguments, m_where.dir(), m_where.url().displayText());
    }

    RecordsBackend m_where{GetParam()};
};

TEST_P(RecordsCli, JsonGivesBackEveryKindWithEveryField)
{
    QList<ActionRecord> kept;
    for (const ActionRecord::Kind kind : ActionRecord::RecordedKinds) {
        kept << sampleRecord(kind);
        kept.last().timeMs = 1741083330000 + kept.size();
    }
    keep(kept);
    const ProgramRun result = records({QStringLiteral("--json")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(result.out.toUtf8()).array();
    ASSERT_EQ(array.size(), kept.size()) << result.out.toStdString();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const auto back = RecordJson::fromJson(array[i].toObject());
        ASSERT_TRUE(back) << i;
        EXPECT_EQ(*back, stamped(kept[i], CliOrigin)) << ActionRecord::kindName(kept[i].kind).toStdString();
    }
}

TEST_P(RecordsCli, FiltersAndFormats)
{
    ActionRecord first = sampleRecord(ActionRecord::Kind::ProductionCalibration, sampleSensor(QStringLiteral("A1")));
    first.timeMs = QDateTime(QDate(2025, 3, 4), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch();
    ActionRecord second = sampleRecord(ActionRecord::Kind::ConfigurationWrite, sampleSensor(QStringLiteral("B2")));
    second.timeMs = QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch();
    keep({second, first});

    const ProgramRun table = records({});
    ASSERT_EQ(table.status, 0) << table.err.toStdString();
    const QStringList lines = table.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << table.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Time (UTC)")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2025-03-04 10:00:00  A1"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("factor 27, average error 5 counts"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Range: 1000 -> 1200"))) << lines[2].toStdString();

    const ProgramRun csv = records({QStringLiteral("--csv"), QStringLiteral("--since"), QStringLiteral("2025-03-05")});
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    const QStringList rows = csv.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2) << csv.out.toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("id,time,station")));
    EXPECT_TRUE(rows[1].contains(QStringLiteral(",B2,"))) << rows[1].toStdString();
    // The commands are one detail of several lines, quoted as one field.
    EXPECT_TRUE(rows[1].contains(QStringLiteral("Commands=CalR04B0, C"))) << rows[1].toStdString();

    const ProgramRun kind = records({QStringLiteral("--json"), QStringLiteral("--kind"), QStringLiteral("calibration"),
                              QStringLiteral("--station"), QStringLiteral("bench-7")});
    ASSERT_EQ(kind.status, 0) << kind.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(kind.out.toUtf8()).array();
    ASSERT_EQ(array.size(), 1);
    EXPECT_EQ(array[0].toObject().value(QStringLiteral("sensor")).toObject().value(QStringLiteral("SensorId")).toString(),
              QStringLiteral("A1"));
}

TEST_P(RecordsCli, AReportRendersWithTheSensorsIdentityAndCalibration)
{
    const RecordedSensor sensor = sampleSensor(QStringLiteral("VX-2201"));
    QList<ActionRecord> kept;
    for (const ActionRecord::Kind kind : ActionRecord::RecordedKinds)
        kept << sampleRecord(kind, sensor);
    kept << sampleRecord(ActionRecord::Kind::Identification, sampleSensor(QStringLiteral("OTHER-1")));
    keep(kept);

    const QString pdf = m_where.dir() + QStringLiteral("/report.pdf");
    const ProgramRun report = cli({QStringLiteral("report"), QStringLiteral("--sensor"), sensor.SensorId,
                            QStringLiteral("--pdf"), pdf},
                           m_where.dir(), m_where.url().displayText());
    ASSERT_EQ(report.status, 0) << report.err.toStdString();
    EXPECT_TRUE(report.out.contains(QStringLiteral("(8 actions)"))) << report.out.toStdString();
    const ProgramRun single = cli({QStringLiteral("report"), QStringLiteral("--sensor"), QStringLiteral("OTHER-1"),
                                   QStringLiteral("--html"), m_where.dir() + QStringLiteral("/other.html")},
                                  m_where.dir(), m_where.url().displayText());
    ASSERT_EQ(single.status, 0) << single.err.toStdString();
    EXPECT_TRUE(single.out.contains(QStringLiteral("(1 action)"))) << single.out.toStdString();

    const ProgramRun text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")},
                         m_where.dir(), QString());
    ASSERT_EQ(text.status, 0) << "pdftotext (poppler-utils) must be installed: " << text.err.toStdString();
    // The PDF's text keeps the font's ligatures ("fi" as one letter).
    const QString words = text.out.normalized(QString::NormalizationForm_KC);
    for (const char *expected : {"Traceability report of sensor VX-2201", "25mm Verro sensor", "Final configuration",
                                 "Production calibration", "Piggy#1B04", "bench-7", "cara"})
        EXPECT_TRUE(words.contains(QLatin1String(expected))) << expected;
    EXPECT_FALSE(words.contains(QStringLiteral("OTHER-1"))) << "another sensor's record";

    const QString prefix = m_where.dir() + QStringLiteral("/page");
    const ProgramRun render = run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                        QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                        QStringLiteral("1"), pdf, prefix},
                           m_where.dir(), QString());
    ASSERT_EQ(render.status, 0) << render.err.toStdString();
    const QImage page(prefix + QStringLiteral("-1.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height()) << "an upright page";
    int dark = 0;
    for (int y = 0; y < page.height(); y += 2) {
        for (int x = 0; x < page.width(); x += 2)
            dark += qGray(page.pixel(x, y)) < 128;
    }
    EXPECT_GT(dark, 500) << "the page has text on it";
}

/// A file of records as the window saves those it could not keep.
QString recordsFile(const QString &dir, const QString &name, const QList<ActionRecord> &records)
{
    const QString path = QDir(dir).filePath(name);
    RecordJson::save(path, records);
    return path;
}

TEST_P(RecordsCli, ImportAddsEachRecordOnceByItsId)
{
    QList<ActionRecord> saved;
    for (const ActionRecord::Kind kind : {ActionRecord::Kind::Identification, ActionRecord::Kind::ProductionCalibration,
                                          ActionRecord::Kind::ConfigurationWrite}) {
        saved << stamped(sampleRecord(kind), CliOrigin);
        saved.last().timeMs = 1741083330000 + saved.size();
    }
    // One of them reached the records before.
    keep({saved[1]});
    const QString file = recordsFile(m_where.dir(), QStringLiteral("unkept.json"), saved);

    const ProgramRun first = records({QStringLiteral("import"), file});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("Added 2 records to %1; 1 was already there.\n").arg(m_where.url().displayText()));
    const ProgramRun again = records({QStringLiteral("import"), file});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, QStringLiteral("Added 0 records to %1; 3 were already there.\n").arg(m_where.url().displayText()));

    const ProgramRun listed = records({QStringLiteral("--json")});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    ASSERT_EQ(array.size(), 3) << listed.out.toStdString();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const auto back = RecordJson::fromJson(array[i].toObject());
        ASSERT_TRUE(back) << i;
        EXPECT_EQ(*back, saved[i]) << "imported as it was saved: " << i;
    }
}

TEST_P(RecordsCli, ImportOfAFileWithABadEntryAddsNothing)
{
    QList<ActionRecord> saved{stamped(sampleRecord(ActionRecord::Kind::Identification), CliOrigin)};
    QJsonArray array = RecordJson::toJson(saved);
    QJsonObject broken = RecordJson::toJson(stamped(sampleRecord(ActionRecord::Kind::Restore), CliOrigin));
    broken.insert(QStringLiteral("outcome"), QStringLiteral("splendid"));
    array.append(broken);
    const QString file = QDir(m_where.dir()).filePath(QStringLiteral("bad.json"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(array).toJson());
    out.close();
    keep({stamped(sampleRecord(ActionRecord::Kind::ConfigurationSaved), CliOrigin)});

    const ProgramRun result = records({QStringLiteral("import"), file});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.count(u'\n'), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("entry 2"))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("outcome"))) << result.err.toStdString();
    const ProgramRun listed = records({QStringLiteral("--json")});
    EXPECT_EQ(QJsonDocument::fromJson(listed.out.toUtf8()).array().size(), 1) << "nothing of the file is taken";
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordsCli, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend> &info) { return backendName(info.param); });

struct FailureCase {
    const char *name;
    QStringList arguments;
    /// The records URL; "STORE" for a file with a record of sensor 123456.
    const char *url;
    /// Words the one line on standard error holds.
    QStringList says;
};

class RecordsCliFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(RecordsCliFailure, IsOneLineOnStandardErrorWithStatusTwo)
{
    const FailureCase &c = GetParam();
    QTemporaryDir dir;
    QString url = QString::fromUtf8(c.url);
    if (url == u"STORE") {
        url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("records.sqlite"));
        RecordStore::Config config = RecordStore::Config::forUrl(RecordsUrl::parse(url));
        RecordStore store(config);
        store.submit(sampleRecord(ActionRecord::Kind::Identification));
    }
    QStringList arguments = c.arguments;
    arguments.replaceInStrings(QStringLiteral("DIR"), dir.path());
    const ProgramRun result = cli(arguments, dir.path(), url);
    EXPECT_EQ(result.status, 2) << result.out.toStdString() << result.err.toStdString();
    EXPECT_EQ(result.err.count(u'\n'), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("verrolink-cli: "))) << result.err.toStdString();
    for (const QString &word : c.says)
        EXPECT_TRUE(result.err.contains(word)) << word.toStdString() << " in " << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("s3cret")));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RecordsCliFailure,
    ::testing::Values(
        FailureCase{"PasswordInTheUrl", {"records"}, "postgresql://line:s3cret@localhost/production",
                    {"VERROLINK_RECORDS", "password"}},
        FailureCase{"NoSuchFile", {"records"}, "sqlite:/nonexistent/verrolink/records.sqlite", {"no records file"}},
        FailureCase{"UnknownKind", {"records", "--kind", "painting"}, "STORE", {"--kind", "calibration"}},
        FailureCase{"NotADate", {"records", "--since", "yesterday"}, "STORE", {"--since"}},
        FailureCase{"JsonAndCsv", {"records", "--json", "--csv"}, "STORE", {"exclude"}},
        FailureCase{"ReportWithoutSensor", {"report", "--pdf", "DIR/r.pdf"}, "STORE", {"--sensor"}},
        FailureCase{"ReportTwoFiles", {"report", "--sensor", "123456", "--pdf", "DIR/r.pdf", "--html", "DIR/r.html"},
                    "STORE", {"--pdf", "--html"}},
        FailureCase{"ReportOfAnUnknownSensor", {"report", "--sensor", "999", "--pdf", "DIR/r.pdf"}, "STORE",
                    {"no records of sensor 999"}},
        FailureCase{"ReportTakesNoFilter", {"report", "--sensor", "123456", "--station", "x", "--pdf", "DIR/r.pdf"},
                    "STORE", {"--station"}},
        FailureCase{"ReportIntoAMissingFolder", {"report", "--sensor", "123456", "--html", "DIR/none/r.html"}, "STORE",
                    {"none/r.html"}},
        FailureCase{"StatsJsonAndCsv", {"stats", "--json", "--csv"}, "STORE", {"exclude"}},
        FailureCase{"StatsUntilNotADate", {"stats", "--until", "tomorrow"}, "STORE", {"--until"}},
        FailureCase{"StatsUntilBeforeSince", {"stats", "--since", "2025-03-05", "--until", "2025-03-04T12:00"}, "STORE",
                    {"--until", "--since"}},
        FailureCase{"StatsTakesNoFile", {"stats", "--pdf", "DIR/r.pdf"}, "STORE", {"--pdf"}},
        FailureCase{"StatsOfNoFile", {"stats"}, "sqlite:/nonexistent/verrolink/records.sqlite", {"no records file"}},
        FailureCase{"LineReportOfOneSensor", {"report", "--line", "--sensor", "123456", "--pdf", "DIR/r.pdf"}, "STORE",
                    {"--line", "--sensor"}},
        FailureCase{"LineReportWithoutRecords", {"report", "--line", "--since", "2031-01-01", "--html", "DIR/r.html"},
                    "STORE", {"no records"}}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

} // namespace
