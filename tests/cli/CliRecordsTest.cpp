// SPDX-License-Identifier: GPL-3.0-or-later
// The records verrolink-cli keeps of what it does to a sensor, read back
// with its own "records --json", against verrolink-sim on a pseudo-terminal.
#include "ConfigFile.h"
#include "RecordOrigin.h"
#include "RecordsUrl.h"
#include "CompanionProcess.h"
#include "SimProcess.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs verrolink-cli as a separate process in a temporary folder of its own, then reads the
// records back through a second run of the same program. Settings, data and the database all lie
// in that folder, so tests share no records with each other or with the user's installation.
class CliRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so nothing runs with paths in
        // a folder that doesn't exist.
        ASSERT_TRUE(m_dir.isValid());
        m_records = QStringLiteral("sqlite:") + path("records.sqlite");
    }

    // Joins the name to the temporary folder and creates nothing.
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    /// verrolink-cli with its own settings and data folders and the records
    /// going to recordsUrl.
    CompanionRun cli(const QStringList &arguments, const QString &recordsUrl) const
    {
        // Starts from the caller's environment, so the child keeps everything except the variables
        // changed below.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        // Points the system-wide settings at the source tree, so those installed on the host have
        // no effect.
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
        env.insert(QLatin1String(RecordsUrl::EnvironmentVariable), recordsUrl);
        // A value left in the developer's shell would otherwise reach the child.
        env.remove(QStringLiteral("VERROLINK_SIM_OPTIONS"));
        return CompanionRun::of(env, arguments);
    }

    /// Every record in recordsUrl, as "records --json" gives them.
    QJsonArray records(const QString &recordsUrl) const
    {
        const CompanionRun run = cli({QStringLiteral("records"), QStringLiteral("--json")}, recordsUrl);
        // ASSERT can't be used in a function that returns a value. After a failed run the output
        // may not parse, which gives an empty array, so callers check the size before they index.
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).array();
    }

    // Must be called before the cli() run that is to see the station. The QSettings object writes
    // the file when it is destroyed at the end of this function.
    void setStation(const QString &station) const
    {
        // Lies below the folder that cli() passes as XDG_CONFIG_HOME.
        QSettings settings(path("config") + QStringLiteral("/Quarn Technology/VerroLink.ini"), QSettings::IniFormat);
        settings.setValue(QLatin1String(RecordOrigin::StationKey), station);
    }

    QTemporaryDir m_dir;
    QString m_records;
};

// A missing key or a value that isn't a string gives an empty string, so the comparison fails
// instead of crashing.
QString field(const QJsonObject &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

// Like field(), but for the nested "details" object. A record without one also gives an empty
// string.
QString detail(const QJsonObject &record, const char *key)
{
    return record.value(QStringLiteral("details")).toObject().value(QLatin1String(key)).toString();
}

struct RecordedStep {
    const char *label;
    /// The command line; "FILE" is the saved configuration, "CHANGED" one
    /// with another Range.
    QStringList arguments;
    // The expected exit status. It isn't 0 for each step that works: diff returns 1 when the
    // configurations differ.
    int status;
    /// The records the command added: "kind outcome".
    QStringList added;
};

// The steps share one simulator and one database, and their order matters: Save writes the file
// that is altered for Diff, and Write then sends that altered file.
TEST_F(CliRecords, EveryCommandThatActsOnASensorKeepsTheWindowsRecords)
{
    SimProcess sim;
    ASSERT_FALSE(sim.device().isEmpty());
    setStation(QStringLiteral("line-4"));
    const QString saved = path("a.vlcfg");
    const QString changed = path("changed.vlcfg");
    const QList<RecordedStep> steps{
        {"Identify", {"identify"}, 0, {"identification done"}},
        {"Read", {"read", "--json"}, 0, {"identification done"}},
        {"Save", {"save", "FILE"}, 0, {"identification done", "configuration-saved done"}},
        {"Diff", {"diff", "CHANGED"}, 1, {"identification done"}},
        {"Write", {"write", "CHANGED", "--yes"}, 0, {"identification done", "load-configuration pass"}},
        {"Calibrate", {"calibrate"}, 0, {"identification done", "calibration pass"}},
        // Nothing is kept of what acts on no sensor.
        {"Ports", {"ports"}, 0, {}},
    };
    // The number of records before the current step. Identify and Read leave 2, so after Save
    // there must be 4, with the new ones at indexes 2 and 3.
    qsizetype before = 0;
    for (const RecordedStep &step : steps) {
        SCOPED_TRACE(step.label);
        // The altered file can't be made earlier, because the Save step has to write its source
        // first.
        if (QString::fromLatin1(step.label) == u"Diff") {
            ConfigFile file = ConfigFile::load(saved);
            // Replaces four characters with four, so the text after them keeps its place. The same
            // 04B0 comes back below in the command CalR04B0.
            file.configText.replace(10, 4, QStringLiteral("04B0"));
            file.save(changed);
        }
        QStringList arguments = step.arguments;
        // The placeholders are filled in here because the temporary folder's path is known only at
        // run time.
        arguments.replaceInStrings(QStringLiteral("CHANGED"), changed);
        arguments.replaceInStrings(QStringLiteral("FILE"), saved);
        const CompanionRun run = cli(arguments, m_records);
        // Stops at the first wrong status, since later steps build on the files and records of
        // earlier ones.
        ASSERT_EQ(run.status, step.status) << run.err.toStdString();
        // Holds for Diff too: a difference is reported by the exit status, not as an error
        // message.
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

        const QJsonArray all = records(m_records);
        // Checks the exact count, which also catches extra records, and keeps the indexing below
        // within the array.
        ASSERT_EQ(all.size(), before + step.added.size());
        for (qsizetype i = 0; i < step.added.size(); ++i) {
            const QJsonObject r = all[before + i].toObject();
            EXPECT_EQ(field(r, "kind") + u' ' + field(r, "outcome"), step.added[i]);
            EXPECT_EQ(r.value(QStringLiteral("sensor")).toObject().value(QStringLiteral("SensorId")).toString(),
                      QStringLiteral("123456"));
            EXPECT_EQ(field(r, "station"), QStringLiteral("line-4"));
            EXPECT_EQ(field(r, "operator"), RecordOrigin::loginName());
            if (field(r, "kind") == u"configuration-saved") {
                EXPECT_EQ(detail(r, "File"), saved);
            } else if (field(r, "kind") == u"load-configuration") {
                EXPECT_EQ(detail(r, "File"), changed);
                // Range is the one value that differs from the sensor, so a single command is
                // recorded.
                EXPECT_EQ(detail(r, "Commands"), QStringLiteral("CalR04B0"));
            }
        }
        before = all.size();
    }
}

TEST_F(CliRecords, AFailedDetectionIsRecordedAsAFailure)
{
    // With this fault the simulator gives the command no sensor to identify, so the run ends with
    // status 2 but must still leave one record.
    SimProcess sim({QStringLiteral("--fault"), QStringLiteral("silent")});
    ASSERT_FALSE(sim.device().isEmpty());
    const CompanionRun run = cli({QStringLiteral("identify")}, m_records);
    EXPECT_EQ(run.status, 2);
    const QJsonArray all = records(m_records);
    ASSERT_EQ(all.size(), 1);
    const QJsonObject r = all[0].toObject();
    EXPECT_EQ(field(r, "kind"), QStringLiteral("identification"));
    EXPECT_EQ(field(r, "outcome"), QStringLiteral("fail"));
    // setStation() isn't called in this test, so the settings hold no station.
    EXPECT_EQ(field(r, "station"), QSysInfo::machineHostName()) << "the host's name without a station set";
}

TEST_F(CliRecords, ARecordTheServerCannotTakeWaitsInTheSpoolAndTheCommandSaysSo)
{
    SimProcess sim;
    ASSERT_FALSE(sim.device().isEmpty());
    // Nothing listens on port 1: the server refuses at once.
    const QString server = QStringLiteral("postgresql://line@127.0.0.1:1/production");
    const CompanionRun run = cli({QStringLiteral("identify")}, server);
    // The identification itself worked, so a record that can't be delivered doesn't turn the run
    // into a failure.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Bounds how long an unreachable server may hold up the command.
    EXPECT_LT(run.elapsedMs, 15000);
    const QStringList err = run.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(err.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(err[0].startsWith(QStringLiteral("verrolink-cli: 1 record waits in "))) << err[0].toStdString();
    EXPECT_TRUE(err[0].endsWith(QStringLiteral("; the next run that reaches it delivers it"))) << err[0].toStdString();

    // The search goes through subfolders because the test fixes only the data folder, which cli()
    // passes as XDG_DATA_HOME, and not the spool's place in it.
    QDirIterator spools(path("data"), {QStringLiteral("*.sqlite")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(spools.hasNext()) << "no spool under the data folder";
    const QString spool = spools.next();
    // The message must name the very file found on disk, so the user can locate the waiting
    // record.
    EXPECT_TRUE(err[0].contains(spool)) << err[0].toStdString();
    // The spool is itself a records database, so the same helper can read it through a sqlite:
    // URL.
    const QJsonArray kept = records(QStringLiteral("sqlite:") + spool);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(field(kept[0].toObject(), "kind"), QStringLiteral("identification"));
}

} // namespace
