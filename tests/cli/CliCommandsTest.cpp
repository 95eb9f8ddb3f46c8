// SPDX-License-Identifier: GPL-3.0-or-later
// The console program's commands in the process, on the simulated sensor, as
// mainCli runs them: a coroutine on the event loop, Ctrl+C a cancel of its
// stop source.
#include "CliCommands.h"
#include "CliOptions.h"
#include "ConfigFile.h"
#include "SimulatedPort.h"
#include "StopToken.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

/// Every command line the program put on the simulated line, kept by the
/// test after the command's session, and the port with it, has gone.
using SentLines = std::shared_ptr<QStringList>;

/// The simulated sensor on an instant line, which hears each line as it is
/// put, telling the test after every put.
class RecordedSimPort : public SimulatedPort
{
public:
    RecordedSimPort(SentLines record, std::function<void()> afterPut)
        : m_record(std::move(record))
        , m_afterPut(std::move(afterPut))
    {
        setTiming(Timing::Instant);
    }

    void putString(QByteArrayView text) override
    {
        SimulatedPort::putString(text);
        *m_record = receivedLineTexts();
        if (m_afterPut)
            m_afterPut();
    }

private:
    QStringList receivedLineTexts() const
    {
        QStringList texts;
        for (const SimulatedPort::LineRecord &r : receivedLines())
            texts << QString::fromLatin1(r.line);
        return texts;
    }

    SentLines m_record;
    std::function<void()> m_afterPut;
};

struct CommandRun {
    std::optional<int> status;
    QString out;
    QString err;
    QStringList received;
    /// The command had ended when the cancel returned.
    bool endedWithTheCancel = false;
};

QCoro::Task<> runToItsEnd(CliCommands &commands, std::optional<int> &status)
{
    status = co_await commands.run();
}

/// Runs the command line on a fresh simulated sensor; cancels the stop
/// source on the event loop's next turn after the first put that makes
/// cancelWhen true.
CommandRun runCommand(const QStringList &arguments, const std::function<void(SimSensor &)> &setup = {},
                      const std::function<bool(const QStringList &)> &cancelWhen = {})
{
    CommandRun run;
    const CliOptions options = CliOptions::parse(QStringList{QStringLiteral("--simulate")} + arguments);
    QString input;
    QTextStream in(&input);
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    StopSource stop;
    CliCommands commands(options, in, out, err);
    commands.setSettings(CliSettings{0, 1.0});
    commands.setStopToken(stop.token());
    const SentLines record = std::make_shared<QStringList>();
    bool cancelAsked = false;
    commands.setPortFactory([&](const CliOptions &) -> std::unique_ptr<SerialPort> {
        auto port = std::make_unique<RecordedSimPort>(record, [&] {
            if (cancelAsked || !cancelWhen || !cancelWhen(*record))
                return;
            cancelAsked = true;
            QTimer::singleShot(0, [&] {
                stop.cancel();
                run.endedWithTheCancel = run.status.has_value();
            });
        });
        if (setup)
            setup(port->sensor());
        return port;
    });
    runToItsEnd(commands, run.status);
    EXPECT_TRUE(QTest::qWaitFor([&run] { return run.status.has_value(); }, 20000)) << "the command never ended";
    out.flush();
    err.flush();
    run.received = *record;
    return run;
}

qsizetype countOf(const QStringList &lines, const QString &line)
{
    return lines.count(line);
}

struct CancelRow {
    const char *label;
    /// The command line; "FILE" stands for a file that differs from the
    /// sensor in its Range and its ActivatorResponse.
    QStringList arguments;
    std::function<void(SimSensor &)> setup;
    std::function<bool(const QStringList &)> cancelWhen;
    int status;
    QString err;
    QStringList received;
    /// Lines of standard output (a header and rows, or the report so far).
    qsizetype outLines;
};

class CliCommandsCancel : public ::testing::TestWithParam<CancelRow>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString saved = m_dir.filePath(QStringLiteral("saved.vlcfg"));
        const CommandRun save = runCommand({QStringLiteral("save"), saved});
        ASSERT_EQ(save.status, 0) << save.err.toStdString();
        ConfigFile file = ConfigFile::load(saved);
        // Range 1000 -> 1200, and ActivatorResponse, written after it.
        file.configText.replace(10, 4, QStringLiteral("04B0"));
        file.configText.replace(35, 4, QStringLiteral("0050"));
        m_file = m_dir.filePath(QStringLiteral("changed.vlcfg"));
        file.save(m_file);
    }

    QStringList arguments() const
    {
        QStringList result = GetParam().arguments;
        result.replaceInStrings(QStringLiteral("FILE"), m_file);
        return result;
    }

    QTemporaryDir m_dir;
    QString m_file;
};

TEST_P(CliCommandsCancel, EndsAtOnceAndSendsNothingMore)
{
    const CancelRow &row = GetParam();
    const CommandRun run = runCommand(arguments(), row.setup, row.cancelWhen);
    EXPECT_TRUE(run.endedWithTheCancel) << "the command went on after the cancel";
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.received, row.received);
    EXPECT_EQ(run.out.count(u'\n'), row.outLines) << run.out.toStdString();
    EXPECT_TRUE(run.out.isEmpty() || run.out.endsWith(u'\n')) << "the last line is complete";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliCommandsCancel,
    ::testing::Values(
        CancelRow{"ReadWhileTheIdentityQueryWaits",
                  {"read"},
                  [](SimSensor &sensor) { sensor.faults().silent = true; },
                  [](const QStringList &lines) { return lines == QStringList{"V"}; },
                  2,
                  "verrolink-cli: interrupted\n",
                  {"V"},
                  0},
        CancelRow{"StreamAfterItsThirdRequest",
                  {"stream"},
                  {},
                  [](const QStringList &lines) { return countOf(lines, QString()) == 3; },
                  0,
                  "",
                  {"V", "C", "", "", ""},
                  // The header and the rows of the two requests answered.
                  3},
        CancelRow{"WriteBetweenItsTwoWrites",
                  {"write", "FILE", "--yes"},
                  {},
                  [](const QStringList &lines) { return lines.endsWith(QStringLiteral("CalR04B0")); },
                  2,
                  "verrolink-cli: interrupted while writing\n",
                  {"V", "C", "CalR04B0"},
                  // Both differences, and the one write that went out.
                  3},
        CancelRow{"CalibrateBeforeItsSamples",
                  {"calibrate", "--cal-factor", "1.0"},
                  {},
                  [](const QStringList &lines) { return lines.endsWith(QStringLiteral("Qwong#1910")); },
                  2,
                  "verrolink-cli: interrupted; the default factor stays programmed\n",
                  {"V", "C", "Qwong#1910"},
                  0}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(CliCommandsText, IdentifyPrintsTheSensorsControlCharactersEscaped)
{
    const CommandRun run =
        runCommand({QStringLiteral("identify")}, [](SimSensor &sensor) { sensor.identity().sensorId = "12\x1b[2J34"; });
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QChar(0x1b))) << "a raw escape reaches the terminal";
    EXPECT_TRUE(run.out.contains(QStringLiteral("SensorId  12\\x1b[2J34\n"))) << run.out.toStdString();
}

TEST(CliCommandsText, DiffPrintsTheSensorsTypeCodeEscaped)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.vlcfg"));
    ASSERT_EQ(runCommand({QStringLiteral("save"), saved}).status, 0);
    const CommandRun run = runCommand({QStringLiteral("diff"), saved},
                                      [](SimSensor &sensor) { sensor.identity().typeCode = "A\x1b\x07"; });
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("TypeCode: sensor A\\x1b\\x07, file AAB\n"))) << run.out.toStdString();
}

} // namespace
