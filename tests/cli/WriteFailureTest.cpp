// SPDX-License-Identifier: GPL-3.0-or-later
// verrolink-cli writing where a write fails: a full file system, a device
// that takes no byte, standard output on such a device.
#include "RecordSamples.h"
#include "RecordStore.h"
#include "RecordsUrl.h"
#include "RowName.h"
#include "SimProcess.h"
#include "TestFiles.h"
#include "WriteTargets.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString KeptSensor = QStringLiteral("VX-2201");

struct WriteRun {
    int status = -1;
    QString out;
    QString err;
};

/// The companion with settings, data and records of the test's own;
/// standard output into stdoutFile unless empty.
class CompanionRun
{
public:
    CompanionRun()
    {
        if (!m_dir.isValid())
            return;
        RecordStore::Config config = RecordStore::Config::forUrl(recordsUrl());
        config.localPath = recordsUrl().path;
        RecordStore store(config);
        store.submit(sampleRecord(ActionRecord::Kind::Identification, sampleSensor(KeptSensor)));
        m_ready = QTest::qWaitFor([&store] { return store.pending() == 0; }, 20000);
    }

    bool ready() const { return m_ready; }
    RecordsUrl recordsUrl() const { return RecordsUrl::sqlite(m_dir.filePath(QStringLiteral("records.sqlite"))); }

    WriteRun run(const QStringList &arguments, const QString &stdoutFile = {}, int timeoutMs = 30000) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QLatin1String(RecordsUrl::EnvironmentVariable), recordsUrl().displayText());
        env.remove(QStringLiteral("VERROLINK_SIM_OPTIONS"));
        QProcess process;
        process.setProcessEnvironment(env);
        if (!stdoutFile.isEmpty())
            process.setStandardOutputFile(stdoutFile);
        process.start(SimProcess::binaryDir() + QStringLiteral("/src/cli/verrolink-cli"), arguments);
        WriteRun result;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(3000);
            return result;
        }
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

/// One line on standard error, the program's name first.
bool isOneErrorLine(const QString &err)
{
    return err.startsWith(QLatin1String("verrolink-cli: ")) && err.count(u'\n') == 1 && err.endsWith(u'\n');
}

struct FileCommand {
    const char *label;
    QStringList (*arguments)(const QString &target);
};

std::ostream &operator<<(std::ostream &os, const FileCommand &c)
{
    return os << c.label;
}

class CompanionFileTarget : public ::testing::TestWithParam<FileCommand>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_companion.ready()); }

    CompanionRun m_companion;
};

TEST_P(CompanionFileTarget, OntoAFullFileSystemFailsAndKeepsTheOldFile)
{
    const WriteTargets::FullFileSystem fs;
    if (!fs.unavailable().empty())
        GTEST_SKIP() << fs.unavailable();
    const QString target = fs.path(QStringLiteral("target"));
    const QByteArray old = "the good old file\n";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    ASSERT_TRUE(fs.fill());

    const WriteRun result = m_companion.run(GetParam().arguments(target));

    EXPECT_EQ(result.status, 2) << result.out.toStdString();
    EXPECT_TRUE(isOneErrorLine(result.err)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(target)) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    fs.unfill();
    EXPECT_EQ(fileBytes(target), old);
    EXPECT_EQ(fs.entries(), QStringList{QStringLiteral("target")}) << "nothing left beside it";
}

TEST_P(CompanionFileTarget, OntoADeviceFailsAndLeavesTheDevice)
{
    const WriteTargets::FullDevice device;
    if (!device.unavailable().empty())
        GTEST_SKIP() << device.unavailable();

    const WriteRun result = m_companion.run(GetParam().arguments(device.path()));

    EXPECT_EQ(result.status, 2) << result.out.toStdString();
    EXPECT_TRUE(isOneErrorLine(result.err)) << result.err.toStdString();
    EXPECT_TRUE(WriteTargets::isCharacterDevice(device.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Companion, CompanionFileTarget,
    ::testing::Values(
        FileCommand{"Save",
                    [](const QString &target) {
                        return QStringList{QStringLiteral("--simulate"), QStringLiteral("save"), target};
                    }},
        FileCommand{"ReportHtml",
                    [](const QString &target) {
                        return QStringList{QStringLiteral("report"), QStringLiteral("--sensor"), KeptSensor,
                                           QStringLiteral("--html"), target};
                    }},
        FileCommand{"ReportPdf",
                    [](const QString &target) {
                        return QStringList{QStringLiteral("report"), QStringLiteral("--sensor"), KeptSensor,
                                           QStringLiteral("--pdf"), target};
                    }}),
    [](const auto &info) { return std::string(info.param.label); });

struct OutputCommand {
    const char *label;
    QStringList arguments;
};

std::ostream &operator<<(std::ostream &os, const OutputCommand &c)
{
    return os << c.label;
}

class CompanionOutput : public ::testing::TestWithParam<OutputCommand>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_companion.ready()); }

    CompanionRun m_companion;
};

TEST_P(CompanionOutput, ThatCannotBeWrittenIsAFailure)
{
    const WriteTargets::FullDevice device;
    if (!device.unavailable().empty())
        GTEST_SKIP() << device.unavailable();

    const WriteRun result = m_companion.run(GetParam().arguments, device.path());

    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(isOneErrorLine(result.err)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("cannot write the output: No space left on device")))
        << result.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Companion, CompanionOutput,
    ::testing::Values(OutputCommand{"Records", {QStringLiteral("records")}},
                      OutputCommand{"RecordsJson", {QStringLiteral("records"), QStringLiteral("--json")}},
                      OutputCommand{"Identify", {QStringLiteral("--simulate"), QStringLiteral("identify")}},
                      OutputCommand{"Help", {QStringLiteral("--help")}}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(CompanionReportOutput, AReportWhoseConfirmationCannotBeWrittenEndsWithStatusTwo)
{
    const CompanionRun companion;
    ASSERT_TRUE(companion.ready());
    const WriteTargets::FullDevice device;
    if (!device.unavailable().empty())
        GTEST_SKIP() << device.unavailable();
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("report.html"));

    const WriteRun result = companion.run(
        {QStringLiteral("report"), QStringLiteral("--sensor"), KeptSensor, QStringLiteral("--html"), html},
        device.path());

    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(isOneErrorLine(result.err)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("cannot write the output: No space left on device")))
        << result.err.toStdString();
    EXPECT_TRUE(fileBytes(html).contains(KeptSensor.toUtf8())) << "the report itself is written";
}

TEST(CompanionStreamOutput, AStreamWhoseRowsCannotBeWrittenEndsWithStatusTwo)
{
    const CompanionRun companion;
    ASSERT_TRUE(companion.ready());
    const WriteTargets::FullDevice device;
    if (!device.unavailable().empty())
        GTEST_SKIP() << device.unavailable();
    const SimProcess sim;
    ASSERT_FALSE(sim.device().isEmpty());

    // Without a count the stream runs until something ends it.
    const WriteRun result = companion.run({QStringLiteral("stream")}, device.path(), 10000);

    EXPECT_EQ(result.status, 2) << "still streaming into the full device after 10 s";
    EXPECT_TRUE(isOneErrorLine(result.err)) << result.err.toStdString();
}

} // namespace
