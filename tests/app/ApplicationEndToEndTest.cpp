// SPDX-License-Identifier: GPL-3.0-or-later
// The built application against verrolink-sim over a pseudo-terminal: the
// real serial stack, start-up and the first detection, end to end.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Starts the simulator and then the application as two child processes and checks, from the
// simulator's side, that the detection commands arrive. The simulator's first output line names
// where it can be reached; that text goes to the application through VERROLINK_PORTS in one test
// and through --port in the other. The simulator's error stream is then read as a log of the
// commands it received. The simulator must have printed its line before the application starts, as
// there is no address to pass on until then.
QString binaryDir()
{
    // The environment variable overrides the path compiled in; an empty one counts as unset.
    const QString dir = qEnvironmentVariable("VERROLINK_BINARY_DIR");
    return dir.isEmpty() ? QStringLiteral(VERROLINK_BINARY_DIR) : dir;
}

/// Stops a child process however the test ends.
struct Child {
    QProcess process;
    ~Child()
    {
        // A failed ASSERT returns from the test at once, so the clean-up has to sit in a
        // destructor. The wait, at most 3 s, lets the process end before its QProcess goes.
        process.kill();
        process.waitForFinished(3000);
    }
};

} // namespace

TEST(ApplicationEndToEnd, FirstDetectionAsksIdentityThenConfigurationAfterTheSplash)
{
    Child sim;
    sim.process.start(binaryDir() + QStringLiteral("/src/sim/verrolink-sim"), {QStringLiteral("--log")});
    ASSERT_TRUE(sim.process.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.process.canReadLine(); }, 5000));
    const QString device = QString::fromLocal8Bit(sim.process.readLine()).trimmed();
    ASSERT_TRUE(device.startsWith(QStringLiteral("/dev/"))) << device.toStdString();

    QTemporaryDir userConfig;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VERROLINK_PORTS"), QStringLiteral("1=") + device);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), userConfig.path());
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // Declared after sim and userConfig, so it is destroyed before them: the application is
    // stopped while its sensor and settings directory still exist.
    Child app;
    app.process.setProcessEnvironment(env);
    app.process.setWorkingDirectory(userConfig.path());
    QElapsedTimer sinceLaunch;
    // Started ahead of the process, so launch time is included and can only lengthen the measured
    // time.
    sinceLaunch.start();
    app.process.start(binaryDir() + QStringLiteral("/src/app/verrolink"), {});
    ASSERT_TRUE(app.process.waitForStarted(5000));

    // The simulator logs each command line it receives: "[   12.345 ms] V".
    const QRegularExpression logLine(QStringLiteral("^\\[\\s*[0-9.]+ ms\\] (.*)$"));
    QStringList commands;
    qint64 firstAtMs = -1;
    QByteArray pending;
    // The assertion below says what arrived when the wait runs out.
    (void)QTest::qWaitFor(
        [&] {
            pending += sim.process.readAllStandardError();
            int end;
            // Output arrives in arbitrary pieces, so complete lines are taken out and an
            // unfinished tail stays in pending for the next pass.
            while ((end = pending.indexOf('\n')) >= 0) {
                const auto match = logLine.match(QString::fromLatin1(pending.left(end)));
                // Removed before the match is tested; otherwise a line that is not a command would
                // be found again without end.
                pending.remove(0, end + 1);
                if (!match.hasMatch())
                    continue;
                if (commands.isEmpty())
                    firstAtMs = sinceLaunch.elapsed();
                commands << match.captured(1);
            }
            return commands.size() >= 2;
        },
        15000);

    ASSERT_GE(commands.size(), 2) << app.process.readAllStandardError().toStdString();
    EXPECT_EQ(commands.mid(0, 2), QStringList({"V", "C"}));
    // The splash window's sixth 100 ms tick runs the first detection.
    EXPECT_GE(firstAtMs, 500);
    EXPECT_EQ(app.process.state(), QProcess::Running);
}

TEST(ApplicationEndToEnd, APortNamedOnTheCommandLineIsASerialDeviceServer)
{
    Child sim;
    // Port 0 lets the system pick a free port; the line read below carries the real number.
    sim.process.start(binaryDir() + QStringLiteral("/src/sim/verrolink-sim"),
                      {QStringLiteral("--log"), QStringLiteral("--listen"), QStringLiteral("rfc2217://127.0.0.1:0")});
    ASSERT_TRUE(sim.process.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.process.canReadLine(); }, 5000));
    const QString server = QString::fromLocal8Bit(sim.process.readLine()).trimmed();
    ASSERT_TRUE(server.startsWith(QStringLiteral("rfc2217://127.0.0.1:"))) << server.toStdString();

    QTemporaryDir userConfig;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // What the port map says of port 1 gives way to the command line.
    env.insert(QStringLiteral("VERROLINK_PORTS"), QStringLiteral("1=/dev/verrolink-none"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), userConfig.path());
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Child app;
    app.process.setProcessEnvironment(env);
    app.process.setWorkingDirectory(userConfig.path());
    app.process.start(binaryDir() + QStringLiteral("/src/app/verrolink"), {QStringLiteral("--port"), server});
    ASSERT_TRUE(app.process.waitForStarted(5000));

    QByteArray log;
    const bool asked = QTest::qWaitFor(
        [&] {
            log += sim.process.readAllStandardError();
            // The newline keeps a longer command from counting: "] CalR04B0" does not contain "]
            // C\n". The order of the two is not checked here.
            return log.contains("] V\n") && log.contains("] C\n");
        },
        15000);
    EXPECT_TRUE(asked) << log.toStdString() << app.process.readAllStandardError().toStdString();
    EXPECT_EQ(app.process.state(), QProcess::Running);
}
