// SPDX-License-Identifier: GPL-3.0-or-later
// verrolink-cli against verrolink-sim on a pseudo-terminal: the real serial
// stack, the real programs, every command.
#include "CompanionProcess.h"
#include "ConfigFile.h"
#include "RecordQuery.h"
#include "RowName.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <functional>

namespace {

// Runs the real verrolink-cli against the real verrolink-sim over a pseudo-terminal and judges it
// from outside: exit status, the two output streams, and the command lines the simulator logged. A
// test starts a Simulator, passes its device to cli(), and then asks the simulator what it
// received or which writes it saw. The exit status is 0 for success, 1 for a difference or a
// declined write, and 2 for trouble. Tests that press Ctrl+C start the program themselves, since
// they must act while it runs. CliManyPorts does the same with four simulators and also reads the
// records database.
QString binaryDir()
{
    const QString dir = qEnvironmentVariable("VERROLINK_BINARY_DIR");
    // An unset or empty variable falls back to the folder compiled in.
    return dir.isEmpty() ? QStringLiteral(VERROLINK_BINARY_DIR) : dir;
}

/// verrolink-sim with --log: the device it serves and the command lines it received.
class Simulator
{
public:
    explicit Simulator(QStringList arguments)
    {
        arguments << QStringLiteral("--log");
        m_process.start(binaryDir() + QStringLiteral("/src/sim/verrolink-sim"), arguments);
        // A constructor cannot use ASSERT, so a failed start just leaves the device empty, which a
        // test can check through device().
        if (!m_process.waitForStarted(5000))
            return;
        // The simulator prints its device as the first line of standard output. Waiting for it
        // ensures that the device exists before a program is pointed at it.
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, 5000))
            return;
        m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    // Waits after the kill, so that the process is gone before its QProcess is destroyed and the
    // next simulator starts.
    ~Simulator()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }

    const QString &device() const { return m_device; }

    /// Every command line received so far, bare carriage returns as "".
    QStringList received()
    {
        // Takes the command from a log line: "[ 12.5 ms] CalR04B0" gives "CalR04B0", and a stamp
        // with nothing after it gives "", a bare carriage return. Text without a stamp is left
        // out.
        static const QRegularExpression logLine(QStringLiteral("^\\[\\s*[0-9.]+ ms\\] ?(.*)$"));
        // Lets log output that is still on its way arrive, and keeps the event loop running
        // meanwhile.
        QTest::qWait(50);
        // Reading empties the process's buffer, so the log is collected here and a repeated call
        // still returns the lines from the start.
        m_log += m_process.readAllStandardError();
        QStringList lines;
        for (const QByteArray &line : m_log.split('\n')) {
            const auto match = logLine.match(QString::fromLatin1(line));
            if (match.hasMatch())
                lines << match.captured(1);
        }
        return lines;
    }
    // Keeps the commands that change the sensor. The queries "V" and "C" and the empty data
    // requests do not match, so an empty list means that nothing was written.
    QStringList writes() { return received().filter(QRegularExpression(QStringLiteral("^(Cal|Piggy|Qwong)"))); }

private:
    QProcess m_process;
    QString m_device;
    // The whole error output read so far, not just the part since the last call.
    QByteArray m_log;
};

class CliEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Runs the program to its end in a controlled environment. The device becomes port 1; without
    // one, the port table is removed, so a table set on the test machine cannot leak in.
    CompanionRun cli(const QStringList &arguments, const QString &device = {}, const QByteArray &input = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!device.isEmpty())
            env.insert(QStringLiteral("VERROLINK_PORTS"), QStringLiteral("1=") + device);
        else
            env.remove(QStringLiteral("VERROLINK_PORTS"));
        // Settings are read from the scratch folder and the source tree, so those of the person
        // running the tests have no effect.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
        env.remove(QStringLiteral("VERROLINK_SIM_OPTIONS"));
        // Without a platform choice or a display, the program has to manage as a pure console
        // program.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        return CompanionRun::of(env, arguments, input);
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    /// The saved file with fields of its reply replaced (1-based positions),
    /// its decoded values made to match: a file of a differently set sensor.
    QString changedCopy(const QString &saved, const QList<std::pair<int, QString>> &replacements)
    {
        ConfigFile file = ConfigFile::load(saved);
        // Turns the 1-based position into an index. With {11, "04B0"} the four digits at index 10
        // change from 03E8 to 04B0, that is from 1000 to 1200. The new digits overwrite as many
        // old ones, so later positions do not shift.
        for (const auto &[position, digits] : replacements)
            file.configText.replace(position - 1, digits.size(), digits);
        // The name is fixed, so a second call in the same test overwrites the first copy.
        const QString changed = path("changed.vlcfg");
        file.save(changed);
        return changed;
    }

    QTemporaryDir m_dir;
};

// Empty parts are dropped, so the final line end does not count as a line; blank lines inside the
// text vanish too.
QStringList lines(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(CliEndToEnd, SaveThenDiffIsEqual)
{
    Simulator sim({});
    // An ASSERT, because with an empty device the program would run without a port and the later
    // failures would mislead.
    ASSERT_TRUE(sim.device().startsWith(QStringLiteral("/dev/")));
    const CompanionRun saved = cli({QStringLiteral("save"), path("a.vlcfg")}, sim.device());
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.err.isEmpty());
    const ConfigFile file = ConfigFile::load(path("a.vlcfg"));
    EXPECT_EQ(file.identity.TypeCode, QStringLiteral("AAB"));
    EXPECT_EQ(file.identity.SensorId, QStringLiteral("123456"));
    // The first two fields of the reply, which other tests edit by position: the mode byte is at
    // position 6 and the range starts at position 11.
    EXPECT_EQ(file.configText.left(10), QStringLiteral("8004,0001,"));

    const CompanionRun diff = cli({QStringLiteral("diff"), path("a.vlcfg")}, sim.device());
    EXPECT_EQ(diff.status, 0) << diff.err.toStdString();
    // Equality is told by the status alone, with nothing printed.
    EXPECT_TRUE(diff.out.isEmpty()) << diff.out.toStdString();
    // Neither saving nor comparing may change the sensor.
    EXPECT_TRUE(sim.writes().isEmpty()) << sim.writes().join(u' ').toStdString();
}

TEST_F(CliEndToEnd, ChangedParametersShowInDiffAndWriteSendsOnlyThem)
{
    Simulator sim({});
    ASSERT_EQ(cli({QStringLiteral("save"), path("a.vlcfg")}, sim.device()).status, 0);
    // Range 1000 -> 1200 and the mode byte 00 -> 20 (ReverseSwitch).
    const QString changed = changedCopy(path("a.vlcfg"), {{11, QStringLiteral("04B0")}, {6, QStringLiteral("20")}});

    const CompanionRun diff = cli({QStringLiteral("diff"), changed}, sim.device());
    EXPECT_EQ(diff.status, 1);
    // One changed byte gives two lines, the raw flags and the switch decoded from them. Range is
    // shown in decimal although the file holds it as 04B0.
    EXPECT_EQ(lines(diff.out), QStringList({"ModeFlags: sensor 00, file 20", "ReverseSwitch: sensor off, file on",
                                            "Range: sensor 1000, file 1200"}));

    const CompanionRun write = cli({QStringLiteral("write"), changed, QStringLiteral("--yes")}, sim.device());
    EXPECT_EQ(write.status, 0) << write.err.toStdString();
    EXPECT_TRUE(write.out.contains(QStringLiteral("The sensor now matches"))) << write.out.toStdString();
    // Two writes for three lines of difference: both mode lines go out as the one field 2001. The
    // filter byte 01 travels with it unchanged, and the range is sent in hexadecimal.
    EXPECT_EQ(sim.writes(), QStringList({"Cal#2001", "CalR04B0"}));

    // Asks the sensor again in a new run, so the match does not rest on what the write command
    // said about itself.
    const CompanionRun again = cli({QStringLiteral("diff"), changed}, sim.device());
    EXPECT_EQ(again.status, 0) << again.out.toStdString();
    EXPECT_TRUE(again.out.isEmpty());
}

TEST_F(CliEndToEnd, WriteAsksFirstAndADeclineWritesNothing)
{
    Simulator sim({});
    ASSERT_EQ(cli({QStringLiteral("save"), path("a.vlcfg")}, sim.device()).status, 0);
    // Changes the four digits at position 36, which is sent as the single write CalA0050 once the
    // user agrees.
    const QString changed = changedCopy(path("a.vlcfg"), {{36, QStringLiteral("0050")}});

    const CompanionRun declined = cli({QStringLiteral("write"), changed}, sim.device(), "n\n");
    // Declining is not trouble: the status is 1, not the 2 of a failure.
    EXPECT_EQ(declined.status, 1);
    // The question goes to standard error, which keeps it out of redirected output.
    EXPECT_TRUE(declined.err.contains(QStringLiteral("[y/N]")));
    EXPECT_TRUE(sim.writes().isEmpty());

    // The same file is written now, which shows that the refusal above came from the answer and
    // not from the file.
    const CompanionRun agreed = cli({QStringLiteral("write"), changed}, sim.device(), "y\n");
    EXPECT_EQ(agreed.status, 0) << agreed.err.toStdString();
    EXPECT_EQ(sim.writes(), QStringList({"CalA0050"}));
}

TEST_F(CliEndToEnd, FileOfAnotherTypeIsRefusedUnlessForced)
{
    QString saved = path("linear.vlcfg");
    {
        // The inner block ends this simulator before the rotary one starts; only the saved file is
        // carried over.
        Simulator linear({});
        ASSERT_EQ(cli({QStringLiteral("save"), saved}, linear.device()).status, 0);
    }
    Simulator rotary({QStringLiteral("--type"), QStringLiteral("AAE")});
    const CompanionRun refused = cli({QStringLiteral("write"), saved, QStringLiteral("--yes")}, rotary.device());
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(lines(refused.err).size(), 1) << refused.err.toStdString();
    // The refusal names both types, the file's and the sensor's, so the user can tell which one is
    // wrong.
    EXPECT_TRUE(refused.err.contains(QStringLiteral("25mm Verro sensor (AAB)"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Rotary sensor (AAE)")));
    // The refusal comes although --yes was given: agreeing to the write does not cover a foreign
    // type.
    EXPECT_TRUE(rotary.writes().isEmpty());

    const CompanionRun forced =
        cli({QStringLiteral("write"), saved, QStringLiteral("--yes"), QStringLiteral("--force")}, rotary.device());
    // With --force the mismatch becomes a warning and the write goes ahead. The exact commands are
    // not fixed here, just that some were sent.
    EXPECT_TRUE(forced.err.contains(QStringLiteral("warning"))) << forced.err.toStdString();
    EXPECT_FALSE(rotary.writes().isEmpty());
}

struct BrokenFile {
    const char *label;
    // Takes the bytes of a good file and returns the damaged ones.
    std::function<QByteArray(const QByteArray &)> damage;
    // A part of the message that must appear, so that a file refused for some other reason does
    // not pass.
    const char *reason;
};

class CliBrokenFile : public CliEndToEnd, public ::testing::WithParamInterface<BrokenFile>
{
};

TEST_P(CliBrokenFile, IsRefusedWithNothingSent)
{
    QByteArray text;
    {
        // A separate simulator supplies the good file. Its log holds the queries of the save, so
        // the one checked at the end has to be a fresh one.
        Simulator source({});
        ASSERT_EQ(cli({QStringLiteral("save"), path("a.vlcfg")}, source.device()).status, 0);
        QFile in(path("a.vlcfg"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        text = in.readAll();
    }
    QFile out(path("broken.vlcfg"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(GetParam().damage(text));
    // Closing flushes the file; the program started below could otherwise read it incomplete.
    out.close();

    Simulator sim({});
    const QList<QStringList> commands{{QStringLiteral("diff"), path("broken.vlcfg")},
                                      {QStringLiteral("write"), path("broken.vlcfg"), QStringLiteral("--yes")}};
    // Both commands that read a file must refuse it in the same way, with one line of error and
    // nothing on standard output.
    for (const QStringList &command : commands) {
        const CompanionRun run = cli(command, sim.device());
        EXPECT_EQ(run.status, 2) << command.first().toStdString();
        EXPECT_EQ(lines(run.err).size(), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(GetParam().reason))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // Looks at everything received, not just the writes. Even the identity query is missing, so
    // the file is judged before the sensor is addressed.
    EXPECT_TRUE(sim.received().isEmpty()) << sim.received().join(u' ').toStdString();
}

// The damage is cut or replaced in a file just saved, so each row is otherwise sound. The two
// Range rows edit one side of the same pair: the value line says 1200 while the reply still holds
// 03E8, or the reply says 04B0 while the line still holds 1000. The message then quotes the two
// sides accordingly.
INSTANTIATE_TEST_SUITE_P(
    Files, CliBrokenFile,
    ::testing::Values(
        BrokenFile{"TruncatedInTheParameters",
                   [](const QByteArray &t) { return t.left(t.indexOf("TopOutputLimit.volts")); },
                   "TopOutputLimit.volts is missing"},
        BrokenFile{"TruncatedInTheReply", [](const QByteArray &t) { return t.left(t.indexOf("ConfigText = ") + 30); },
                   "the configuration reply has"},
        BrokenFile{"ValueEditedWithoutItsReply",
                   [](const QByteArray &t) { return QByteArray(t).replace("Range = 1000", "Range = 1200"); },
                   "Range is 1200, but ConfigText holds 1000"},
        BrokenFile{"ReplyEditedWithoutItsValue",
                   [](const QByteArray &t) { return QByteArray(t).replace(",03E8,", ",04B0,"); },
                   "Range is 1000, but ConfigText holds 1200"},
        BrokenFile{"NotAConfigurationFile", [](const QByteArray &) { return QByteArray("hello\n"); },
                   "not a VerroLink configuration file"},
        BrokenFile{"DataFilterOutOfRange",
                   [](const QByteArray &t) {
                       // Changes the reply and the value line together, and expects the complaint
                       // to be about the range, quoting the reply's 05.
                       return QByteArray(t).replace(",0001,", ",0005,").replace("DataFilter = 1", "DataFilter = 3");
                   },
                   "DataFilter \"05\" is out of range"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(CliEndToEnd, SilentSensorGivesOneLineAndTroubleWithinTheTimeOut)
{
    // The simulator hears the commands but does not answer them.
    Simulator sim({QStringLiteral("--fault"), QStringLiteral("silent")});
    const CompanionRun run = cli({QStringLiteral("identify")}, sim.device());
    EXPECT_EQ(run.status, 2);
    // The message names the port by number and device, because the device was given as entry 1 of
    // the port table.
    EXPECT_EQ(lines(run.err), QStringList({QStringLiteral("verrolink-cli: no answer from the sensor on port 1 (%1) "
                                                          "to the identity query within 2 s")
                                               .arg(sim.device())}));
    EXPECT_TRUE(run.out.isEmpty());
    // Twice the stated time-out of 2 s, which leaves room for starting the process but not for a
    // second full wait after the first.
    EXPECT_LT(run.elapsedMs, 4000);
    EXPECT_TRUE(sim.writes().isEmpty());
}

TEST_F(CliEndToEnd, NoSuchPortIsOneLineOfTrouble)
{
    // No simulator runs and no port table is set, so the path given with --port is what the
    // program tries to open.
    const CompanionRun run = cli({QStringLiteral("--port"), QStringLiteral("/dev/verrolink-none"), QStringLiteral("read")});
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(lines(run.err).size(), 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("verrolink-cli: cannot open /dev/verrolink-none"))) << run.err.toStdString();
}

TEST_F(CliEndToEnd, StreamGivesTimestampedRows)
{
    Simulator sim({QStringLiteral("--position"), QStringLiteral("1234")});
    const CompanionRun run = cli({QStringLiteral("stream"), QStringLiteral("--count"), QStringLiteral("5")}, sim.device());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList rows = lines(run.out);
    // A header and the five rows asked for.
    ASSERT_EQ(rows.size(), 6) << run.out.toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("timestamp,DataValue,SecondValue"));
    // A UTC time with milliseconds and a closing Z, then two whole numbers that may be negative.
    // The anchors reject anything extra on the line.
    const QRegularExpression row(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z,-?\\d+,-?\\d+$"));
    for (const QString &r : rows.mid(1))
        EXPECT_TRUE(row.match(r).hasMatch()) << r.toStdString();
    // Five data requests after the identity and configuration queries.
    EXPECT_EQ(sim.received(), QStringList({"V", "C", "", "", "", "", ""}));
}

TEST_F(CliEndToEnd, CtrlCEndsAStreamCleanly)
{
    Simulator sim({});
    // The program is started by hand with the same port and settings variables as in cli(),
    // because the signal has to be sent while it runs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VERROLINK_PORTS"), QStringLiteral("1=") + sim.device());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
    QProcess stream;
    stream.setProcessEnvironment(env);
    stream.start(binaryDir() + QStringLiteral("/src/cli/verrolink-cli"), {QStringLiteral("stream")});
    ASSERT_TRUE(stream.waitForStarted(5000));
    QByteArray out;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            out += stream.readAllStandardOutput();
            // Four line ends are the header and three rows, so the stream is well under way when
            // the signal comes.
            return out.count('\n') >= 4;
        },
        10000));
    ::kill(pid_t(stream.processId()), SIGINT);
    const bool ended = stream.waitForFinished(5000);
    // A program that ignored the signal is killed before the ASSERT leaves the test, so it does
    // not run on.
    if (!ended)
        stream.kill();
    ASSERT_TRUE(ended);
    // The program must handle the signal and leave by itself. Had the signal killed it, this would
    // be CrashExit.
    EXPECT_EQ(stream.exitStatus(), QProcess::NormalExit);
    // An interrupt is the usual way to end an open stream, so it counts as success here; an
    // interrupted calibration gives 2.
    EXPECT_EQ(stream.exitCode(), 0);
    // Adds the rows written between the last read and the end, since the check below is about the
    // very last one.
    out += stream.readAllStandardOutput();
    EXPECT_TRUE(out.endsWith('\n')) << "the last row is complete";
    EXPECT_TRUE(stream.readAllStandardError().isEmpty());
}

TEST_F(CliEndToEnd, AFloodOfLinesThatAreNotReadingsIsToldOnceAndCounted)
{
    // Each reply is followed by junk without a line end, which spoils the next
    // (or, as the timing falls, comes as a line of its own).
    Simulator sim({QStringLiteral("--fault"), QStringLiteral("garbage")});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VERROLINK_PORTS"), QStringLiteral("1=") + sim.device());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
    QProcess stream;
    stream.setProcessEnvironment(env);
    stream.start(binaryDir() + QStringLiteral("/src/cli/verrolink-cli"),
                 {QStringLiteral("stream"), QStringLiteral("--count"), QStringLiteral("50")});
    ASSERT_TRUE(stream.waitForStarted(5000));
    QByteArray err;
    // The first complaint shows that the program has met junk; the time to collect more of it
    // starts from there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            err += stream.readAllStandardError();
            return err.contains('\n');
        },
        10000));
    // Leaves time for further spoiled lines, which must be counted and not printed. Without them
    // the closing count would be missing.
    QTest::qWait(1500);
    ::kill(pid_t(stream.processId()), SIGINT);
    const bool ended = stream.waitForFinished(5000);
    if (!ended)
        stream.kill();
    ASSERT_TRUE(ended);
    err += stream.readAllStandardError();
    const QStringList told = QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts);
    // Readings that come between the junk now and then do not make it told again.
    ASSERT_EQ(told.size(), 2) << err.toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("verrolink-cli: skipped a data line: '")))
        << told.first().toStdString();
    // The doubled backslash is one in the output, so the program must print the characters \x7f
    // and not the control byte itself.
    EXPECT_TRUE(told.first().contains(QStringLiteral("\\x7f~#"))) << told.first().toStdString();
    // The count must start with a digit from 1 to 9, so "0 more lines" would fail; commas between
    // groups of digits are allowed.
    static const QRegularExpression counted(
        QStringLiteral("^verrolink-cli: \u2026 and [1-9][0-9,]* more lines that were not readings$"));
    EXPECT_TRUE(counted.match(told.last()).hasMatch()) << told.last().toStdString();
    // Junk from the line must not reach the terminal raw, so every character told is checked for
    // control codes.
    for (const QString &line : told) {
        for (const QChar c : line)
            EXPECT_FALSE(c.unicode() < 0x20 || c.unicode() == 0x7f) << line.toStdString();
    }
}

TEST_F(CliEndToEnd, LiveStreamGivesPositionCoilsStrengthAndTemperature)
{
    Simulator sim({QStringLiteral("--position"), QStringLiteral("1234"), QStringLiteral("--temperature"),
                   QStringLiteral("22")});
    // The count is given in the form with an equals sign here, while the other tests pass it as a
    // separate argument.
    const CompanionRun run = cli({QStringLiteral("stream"), QStringLiteral("--live"), QStringLiteral("--count=2")},
                           sim.device());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList rows = lines(run.out);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral("timestamp,Position,CoilA,CoilB,Baseline,Strength,TemperatureCode,Temperature"));
    const QStringList fields = rows[1].split(u',');
    // An ASSERT, since the fields are read by index below.
    ASSERT_EQ(fields.size(), 8);
    // The position comes from a measurement and may be a little off the 1234 set; the temperature
    // gets a tolerance of half a degree for the same reason.
    EXPECT_NEAR(fields[1].toInt(), 1234, 10);
    EXPECT_NEAR(fields[7].toDouble(), 22.0, 0.5);
}

TEST_F(CliEndToEnd, CalibrateWritesTheFactorAndReadsItBack)
{
    Simulator sim({});
    const CompanionRun run = cli({QStringLiteral("calibrate")}, sim.device());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList report = lines(run.out);
    // The report is cut into parts below, so its length is settled first.
    ASSERT_GE(report.size(), 18) << run.out.toStdString();
    EXPECT_EQ(report.first(), QStringLiteral("Raw data"));
    // The decimal factor and the command must agree: 27 is 1B in hexadecimal, the first two digits
    // after Piggy#.
    EXPECT_EQ(report.mid(11, 5), QStringList({"Overall unsigned system error.", "5", "Cal factor (decimal).", "27",
                                              "Piggy#1B04"}));
    // The order matters: Qwong#1910 programs the default factor before the samples are taken, and
    // the new factor follows once it has been computed from them.
    EXPECT_EQ(sim.writes(), QStringList({"Qwong#1910", "Piggy#1B04"}));
}

TEST_F(CliEndToEnd, ReadIdentifyAndPorts)
{
    Simulator sim({});
    const CompanionRun identify = cli({QStringLiteral("identify")}, sim.device());
    EXPECT_EQ(identify.status, 0);
    // The name column is padded, so one or more blanks are accepted.
    EXPECT_TRUE(identify.out.contains(QRegularExpression(QStringLiteral("TypeName +25mm Verro sensor\n"))))
        << identify.out.toStdString();

    const CompanionRun read = cli({QStringLiteral("read"), QStringLiteral("--json")}, sim.device());
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    // Text that is not valid JSON gives an empty object, whose missing values fail the comparisons
    // below.
    const QJsonObject json = QJsonDocument::fromJson(read.out.toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("values")).toObject().value(QStringLiteral("Range")).toInt(), 1000);
    EXPECT_EQ(json.value(QStringLiteral("sensor")).toObject().value(QStringLiteral("TypeCode")).toString(),
              QStringLiteral("AAB"));

    const CompanionRun ports = cli({QStringLiteral("ports")}, sim.device());
    EXPECT_EQ(ports.status, 0);
    // The device path is escaped, as it could hold characters with a meaning in a pattern.
    const QRegularExpression portOne(QStringLiteral("^1 +%1 +available$").arg(QRegularExpression::escape(sim.device())));
    EXPECT_FALSE(lines(ports.out).filter(portOne).isEmpty()) << ports.out.toStdString();
}

class CliHelp : public CliEndToEnd, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(CliHelp, EveryCommandExplainsItself)
{
    // Run without a device, so the help must not depend on a sensor.
    const CompanionRun run = cli({QString::fromLatin1(GetParam()), QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0);
    // Help that was asked for belongs on standard output, with nothing on standard error.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: verrolink-cli"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromLatin1(GetParam()))) << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Commands, CliHelp,
                         ::testing::Values("ports", "identify", "read", "save", "diff", "write", "stream",
                                           "calibrate"),
                         [](const auto &info) { return rowName(info.param); });

/// Four sockets of a line, each its own simulator behind a stable link.
class CliManyPorts : public CliEndToEnd
{
protected:
    // The base is set up first, as the records path lies in its scratch folder. The variable is
    // set in the test's own process, from which both cli() and the programs started by hand
    // inherit it.
    void SetUp() override
    {
        CliEndToEnd::SetUp();
        m_savedRecords = qgetenv("VERROLINK_RECORDS");
        qputenv("VERROLINK_RECORDS", "sqlite:" + recordsPath().toLocal8Bit());
    }
    void TearDown() override { qputenv("VERROLINK_RECORDS", m_savedRecords); }

    // Starts one simulator per entry and returns a flat list: --port, jig1, --port, jig2 and so
    // on. The path of port i, counted from 0, is therefore at 2 * i + 1, and mid(0, 4) takes the
    // first two ports.
    QStringList portArguments(const QList<QStringList> &simArguments)
    {
        QStringList arguments;
        for (const QStringList &extra : simArguments) {
            const QString link = path("jig") + QString::number(sims.size() + 1);
            sims.push_back(std::make_unique<Simulator>(QStringList{QStringLiteral("--link"), link} + extra));
            arguments << QStringLiteral("--port") << link;
        }
        return arguments;
    }
    QString recordsPath() const { return m_dir.filePath(QStringLiteral("records.sqlite")); }
    /// The lines of text led by port, without the lead.
    static QStringList linesOf(const QString &text, const QString &port)
    {
        QStringList found;
        for (const QString &line : lines(text)) {
            // With port "jig1" the line "jig1: Raw data" gives "Raw data"; the 2 added below skips
            // the colon and the blank.
            if (line.startsWith(port + QStringLiteral(": ")))
                found << line.mid(port.size() + 2);
        }
        return found;
    }

    // Held by pointer because a Simulator contains a QProcess, which cannot be copied or moved
    // when the vector grows.
    std::vector<std::unique_ptr<Simulator>> sims;
    QByteArray m_savedRecords;
};

TEST_F(CliManyPorts, CalibrateRunsOnEveryPortOneFailingOnePulledOut)
{
    // Ports 0 and 3 are healthy. Port 1 gets a calibration error of 0, which the run reports as a
    // sensor error. Port 2 answers slowly and is unplugged after 900 ms for a minute, longer than
    // the run needs, so it is lost in the middle.
    const QStringList ports = portArguments({{},
                                             {QStringLiteral("--cal-error"), QStringLiteral("0")},
                                             {QStringLiteral("--latency"), QStringLiteral("150"), QStringLiteral("--unplug-every"),
                                              QStringLiteral("900"), QStringLiteral("--unplugged-for"), QStringLiteral("60000")},
                                             {}});
    for (const auto &sim : sims)
        ASSERT_FALSE(sim->device().isEmpty());
    const CompanionRun run = cli(ports + QStringList{QStringLiteral("calibrate"), QStringLiteral("--cal-factor"), QStringLiteral("1")});
    EXPECT_EQ(run.status, 2) << "a port lost is trouble, the worst of the four";
    const auto port = [&](int i) { return ports.at(2 * i + 1); };
    // The healthy ports must give a full report and both writes, untouched by the failures beside
    // them.
    for (int i : {0, 3}) {
        const QStringList report = linesOf(run.out, port(i));
        ASSERT_EQ(report.size(), 18) << run.out.toStdString();
        EXPECT_EQ(report.first(), QStringLiteral("Raw data"));
        EXPECT_EQ(report.last(), QStringLiteral("The sensor reports the factor 27."));
        EXPECT_EQ(sims.at(size_t(i))->writes(), QStringList({"Qwong#1910", "Piggy#1B04"}));
    }
    EXPECT_TRUE(run.err.contains(QStringLiteral("verrolink-cli: %1: Sensor error.").arg(port(1)))) << run.err.toStdString();
    // The default factor went out, but no computed one followed it: a failed calibration must not
    // program a result.
    EXPECT_EQ(sims.at(1)->writes(), QStringList({"Qwong#1910"}));
    // Just the port's lead is required, since the wording depends on the moment at which the line
    // is lost.
    EXPECT_TRUE(run.err.contains(QStringLiteral("verrolink-cli: %1: ").arg(port(2)))) << run.err.toStdString();
    EXPECT_TRUE(sims.at(2)->writes().filter(QStringLiteral("Piggy")).isEmpty());

    RecordFilter filter;
    filter.kind = ActionRecord::Kind::ProductionCalibration;
    const QList<ActionRecord> records = RecordQuery::read(RecordsUrl::sqlite(recordsPath()), filter);
    // Checked before the map is filled, because the map would hide a port recorded twice.
    ASSERT_EQ(records.size(), 4) << "each calibration recorded once";
    // The ports run side by side, so the records are looked up by port and not by their order.
    QMap<QString, ActionRecord> byPort;
    for (const ActionRecord &record : records) {
        byPort.insert(record.details.value(QStringLiteral("Port")), record);
        EXPECT_FALSE(record.station.isEmpty());
    }
    EXPECT_EQ(byPort.value(port(0)).outcome, ActionRecord::Outcome::Pass);
    // The sensor error and the lost port both count as aborted runs, not as passes.
    EXPECT_EQ(byPort.value(port(1)).outcome, ActionRecord::Outcome::Aborted);
    EXPECT_EQ(byPort.value(port(2)).outcome, ActionRecord::Outcome::Aborted);
    EXPECT_EQ(byPort.value(port(3)).outcome, ActionRecord::Outcome::Pass);
}

TEST_F(CliManyPorts, IdentifyAndStreamLeadEachLineWithItsPort)
{
    const QStringList ports = portArguments({{}, {}, {}, {}});
    for (const auto &sim : sims)
        ASSERT_FALSE(sim->device().isEmpty());
    const CompanionRun identify = cli(ports + QStringList{QStringLiteral("identify")});
    EXPECT_EQ(identify.status, 0) << identify.err.toStdString();
    const QStringList identified = lines(identify.out);
    // One line per port when several are given.
    ASSERT_EQ(identified.size(), 4) << identify.out.toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(identified.at(i), ports.at(2 * i + 1) + QStringLiteral(": 123456 25mm Verro sensor (AAB)"));

    // Two of the four ports, three readings from each: with the single shared header that makes
    // the seven rows expected below.
    const CompanionRun stream = cli(ports.mid(0, 4) + QStringList{QStringLiteral("stream"), QStringLiteral("--count"), QStringLiteral("3")});
    EXPECT_EQ(stream.status, 0) << stream.err.toStdString();
    const QStringList rows = lines(stream.out);
    ASSERT_EQ(rows.size(), 7) << stream.out.toStdString();
    EXPECT_EQ(rows.first(), QStringLiteral("port,timestamp,DataValue,SecondValue"));
    // The rows of the two ports may mix in any order, so they are counted by their port column.
    EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(ports.at(1)) + QStringLiteral(",\\d{4}-"))).size(), 3);
    EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(ports.at(3)) + QStringLiteral(",\\d{4}-"))).size(), 3);

    // A port without a sensor fails alone; the others still answer.
    const CompanionRun missing = cli(QStringList{QStringLiteral("--port"), path("nothing-here")} + ports.mid(0, 2)
                               + QStringList{QStringLiteral("identify")});
    // The missing port sets the status for the whole run, although the other port's answer is
    // still printed.
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(lines(missing.out), QStringList{ports.at(1) + QStringLiteral(": 123456 25mm Verro sensor (AAB)")});
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("verrolink-cli: %1: ").arg(path("nothing-here"))))
        << missing.err.toStdString();
}

TEST_F(CliManyPorts, CtrlCEndsEveryPortsCalibrationBeforeItsFactor)
{
    // Slow answers stretch the sampling, so the signal can arrive before a factor has been
    // computed.
    const QStringList latency{QStringLiteral("--latency"), QStringLiteral("150")};
    const QStringList ports = portArguments({latency, latency, latency, latency});
    for (const auto &sim : sims)
        ASSERT_FALSE(sim->device().isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
    QProcess companion;
    companion.setProcessEnvironment(env);
    companion.start(binaryDir() + QStringLiteral("/src/cli/verrolink-cli"),
                    ports + QStringList{QStringLiteral("calibrate"), QStringLiteral("--cal-factor"), QStringLiteral("1")});
    ASSERT_TRUE(companion.waitForStarted(5000));
    // True once each simulator has received the default factor. An earlier signal would find a
    // port where nothing was programmed yet, and the message expected below would not fit it.
    const auto sampling = [&] {
        for (const auto &sim : sims) {
            if (!sim->received().contains(QStringLiteral("Qwong#1910")))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(sampling, 10000));
    ::kill(pid_t(companion.processId()), SIGINT);
    // Waits on the event loop for all four calibrations to wind up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return companion.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(companion.exitCode(), 2);
    const QString err = QString::fromUtf8(companion.readAllStandardError());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(err.contains(QStringLiteral("verrolink-cli: %1: interrupted; the default factor stays programmed")
                                     .arg(ports.at(2 * i + 1))))
            << err.toStdString();
        // No port may receive a factor after the interrupt; the default stays in the sensor, as
        // the message says.
        EXPECT_TRUE(sims.at(size_t(i))->writes().filter(QStringLiteral("Piggy")).isEmpty()) << "port " << i;
    }
    RecordFilter filter;
    filter.kind = ActionRecord::Kind::ProductionCalibration;
    const QList<ActionRecord> records = RecordQuery::read(RecordsUrl::sqlite(recordsPath()), filter);
    // An interrupted run is recorded as well, once for each port.
    ASSERT_EQ(records.size(), 4);
    for (const ActionRecord &record : records) {
        EXPECT_EQ(record.outcome, ActionRecord::Outcome::Aborted);
        // A companion has no window to close: its record says what ended it.
        EXPECT_EQ(record.reason, QStringLiteral("interrupted during the run"));
    }
}

} // namespace
