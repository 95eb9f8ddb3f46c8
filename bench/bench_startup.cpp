// SPDX-License-Identifier: GPL-3.0-or-later
// Measures start-up as the user meets it: from starting the verrolink
// program to the first "V" (the first detection) that reaches the sensor.
// The sensor is verrolink-sim on a pseudo-terminal, mapped to port 1, and
// the application runs on the offscreen platform with settings of its own.
//
//   bench_startup [runs] [verrolink] [verrolink-sim]
//
// Runs default to 10; the programs default to the ones of this build.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int WaitLimitMs = 10000;

/// The simulator with --log: it writes every command line it receives to
/// its standard error as "[   12.345 ms] V".
class LoggingSim
{
public:
    explicit LoggingSim(const QString &program)
    {
        m_process.start(program, {QStringLiteral("--log")});
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(5000))
            return;
        m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~LoggingSim()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    LoggingSim(const LoggingSim &) = delete;
    LoggingSim &operator=(const LoggingSim &) = delete;

    const QString &device() const { return m_device; }

    /// Forgets what was logged so far.
    void drain()
    {
        m_process.readAllStandardError();
        m_pending.clear();
    }

    /// Waits until a logged line is exactly command; false after timeoutMs.
    bool waitForCommand(const QByteArray &command, const QElapsedTimer &clock, int timeoutMs)
    {
        while (clock.elapsed() < timeoutMs) {
            m_pending += m_process.readAllStandardError();
            qsizetype end;
            while ((end = m_pending.indexOf('\n')) >= 0) {
                const QByteArray line = m_pending.left(end);
                m_pending.remove(0, end + 1);
                const qsizetype bracket = line.indexOf("] ");
                if (bracket >= 0 && line.mid(bracket + 2) == command)
                    return true;
            }
            m_process.waitForReadyRead(1);
        }
        return false;
    }

private:
    QProcess m_process;
    QString m_device;
    QByteArray m_pending;
};

/// One launch: milliseconds from starting the program to the first "V".
std::optional<double> launchToFirstV(const QString &program, const QProcessEnvironment &environment, LoggingSim &sim)
{
    sim.drain();
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setWorkingDirectory(QStringLiteral(VERROLINK_DATA_DIR));
    // The offscreen platform's notes are of no interest here.
    app.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    app.start(program, {});
    const bool seen = sim.waitForCommand("V", clock, WaitLimitMs);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    app.kill();
    app.waitForFinished(3000);
    if (!seen)
        return std::nullopt;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 10;
    const QString program =
        args.size() > 2 ? args.at(2) : QStringLiteral(VERROLINK_BINARY_DIR "/src/app/verrolink");
    const QString simProgram =
        args.size() > 3 ? args.at(3) : QStringLiteral(VERROLINK_BINARY_DIR "/src/sim/verrolink-sim");

    LoggingSim sim(simProgram);
    if (sim.device().isEmpty()) {
        std::fprintf(stderr, "verrolink-sim did not come up\n");
        return 1;
    }

    // Settings of a user who has used port 1 before, away from the real ones.
    QTemporaryDir config;
    QDir(config.path()).mkpath(QStringLiteral("Quarn Technology"));
    QFile ini(config.filePath(QStringLiteral("Quarn Technology/VerroLink.ini")));
    if (!ini.open(QIODevice::WriteOnly)
        || ini.write("[General]\nComport=1\nCsvCount=500\nConfigOffset=0\nConfigLen=54\nCalFac=1.0\n") < 0) {
        std::fprintf(stderr, "cannot write the settings file\n");
        return 1;
    }
    ini.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("VERROLINK_PORTS"), QStringLiteral("1=") + sim.device());

    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> ms = launchToFirstV(program, environment, sim);
        if (!ms) {
            std::fprintf(stderr, "run %d: no \"V\" within %d ms\n", i + 1, WaitLimitMs);
            return 1;
        }
        std::printf("run %2d: %7.1f ms\n", i + 1, *ms);
        times << *ms;
    }
    std::sort(times.begin(), times.end());
    std::printf("launch to the first \"V\" over %d runs: median %.1f ms, fastest %.1f ms, slowest %.1f ms\n", runs,
                times.at(times.size() / 2), times.constFirst(), times.constLast());
    return 0;
}
