// SPDX-License-Identifier: GPL-3.0-or-later
// Each live loop of the real main window (offscreen platform, unless
// QT_QPA_PLATFORM names another: xcb on a display shows what a desktop adds
// to each frame) against verrolink-sim on a pseudo-terminal, through the
// real serial stack: the graph run, the Auto Setup poll, the Health Check
// poll and the Terminal page left idle. Beside each, in the same moment and
// on a second simulator, bench_bare_reader sends the same "D" poll and
// blocks on its reply, which is the least a program can spend for it, and
// on a third bench_qt_reader does the same with QSerialPort on an event
// loop, which is the least a Qt program spends. The simulators and the
// readers run detached, so the window's event loop watches nothing of
// theirs.
//
//   bench_live_loops [seconds [LOOPS]]   (default 20 s a loop; LOOPS is a
//                                         comma list of graph, autosetup,
//                                         health, terminal: all by default)
//
// Under valgrind --tool=callgrind, each loop's measured time is dumped as
// a profile of its own.
//
// For each: the rate against what the line allows, the processor time as
// a percentage of one core, and the wake-ups (voluntary context switches)
// per poll or pass. The simulators pace their replies at 19200 baud, a
// byte at a time; the requests cross the pseudo-terminal at once, so the
// line's limit counts the reply bytes (and the graph's 50 ms between a
// pass's two requests).
#include "AutoSetupPage.h"
#include "BenchWindow.h"
#include "GraphPage.h"
#include "GraphRun.h"
#include "HealthPage.h"
#include "QtSerialPortBackend.h"
#include "SensorSession.h"
#include "SimProcess.h"
#include "TerminalPage.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>

#include <unistd.h>

#include <csignal>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <chrono>
#include <cstdio>
#include <functional>

using namespace std::chrono_literals;

namespace {

constexpr double LineBytesPerSecond = 19200.0 / 10.0;

struct Figures {
    double seconds = 0;
    double cpu = 0;
    /// The kernel's part of cpu; not known for the bare reader.
    double system = -1;
    long cycles = 0;
    long wakeups = 0;
    /// What the line allows, cycles a second; 0 for an idle page.
    double limit = 0;
};

void print(const char *name, const Figures &f)
{
    const double rate = f.seconds > 0 ? f.cycles / f.seconds : 0;
    std::printf("  %-18s CPU %6.3f %% of one core", name, f.seconds > 0 ? 100.0 * f.cpu / f.seconds : 0.0);
    if (f.system >= 0 && f.seconds > 0)
        std::printf(" (system %5.3f %%)", 100.0 * f.system / f.seconds);
    if (f.limit > 0) {
        std::printf(", %6.2f/s = %5.1f %% of the line's %.2f/s, %5.1f wake-ups each", rate,
                    100.0 * rate / f.limit, f.limit, f.cycles > 0 ? double(f.wakeups) / f.cycles : 0.0);
    } else {
        std::printf(", %.1f wake-ups a second", f.seconds > 0 ? f.wakeups / f.seconds : 0.0);
    }
    std::printf("\n");
    std::fflush(stdout);
}

/// A program of the benchmark's own, started detached with its standard
/// output in a file: a child's pipes and its exit would be watched by the
/// window's event loop, which the application itself never has to do.
class Detached
{
public:
    Detached() = default;
    Detached(const Detached &) = delete;
    Detached &operator=(const Detached &) = delete;
    ~Detached() { stop(); }

    bool start(const QString &program, const QStringList &arguments)
    {
        stop();
        m_output = std::make_unique<QTemporaryFile>();
        if (!m_output->open())
            return false;
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(m_output->fileName());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached(&m_pid);
    }

    bool running() const { return m_pid > 0 && ::kill(pid_t(m_pid), 0) == 0; }
    QByteArray output() const { return m_output ? m_output->readAll() : QByteArray(); }

    void stop()
    {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), SIGKILL);
        m_pid = 0;
    }

private:
    qint64 m_pid = 0;
    std::unique_ptr<QTemporaryFile> m_output;
};

/// verrolink-sim on a pseudo-terminal, detached; device() is empty when it
/// did not come up.
class DetachedSim
{
public:
    explicit DetachedSim(const QStringList &arguments)
    {
        if (!m_process.start(SimProcess::binaryDir() + QStringLiteral("/src/sim/verrolink-sim"), arguments))
            return;
        // Before the event loop runs: the simulator prints its device at once.
        QElapsedTimer clock;
        clock.start();
        QByteArray line;
        while (!line.contains('\n') && clock.elapsed() < 5000) {
            ::usleep(10000);
            line += m_process.output();
        }
        const QString device = QString::fromLocal8Bit(line).trimmed();
        if (device.startsWith(QLatin1String("/dev/")))
            m_device = device;
    }

    const QString &device() const { return m_device; }

private:
    Detached m_process;
    QString m_device;
};

/// A reference reader on its own simulator, started for one measure.
class ReferenceReader
{
public:
    ReferenceReader(QString program, QString device)
        : m_program(std::move(program))
        , m_device(std::move(device))
    {
    }

    void start(double seconds)
    {
        m_output.clear();
        m_process.start(SimProcess::binaryDir() + QStringLiteral("/bench/") + m_program,
                        {m_device, QString::number(seconds)});
    }

    QCoro::Task<Figures> finish()
    {
        // Its one line comes as it ends.
        co_await waitUntil(
            [this] {
                m_output += m_process.output();
                return m_output.contains('\n') || !m_process.running();
            },
            30s);
        Figures f;
        long polls = 0;
        long wakes = 0;
        if (std::sscanf(m_output.constData(), "polls=%ld seconds=%lf cpu=%lf wakeups=%ld", &polls, &f.seconds, &f.cpu,
                        &wakes) == 4) {
            // The first poll starts the clock: the polls in between.
            f.cycles = polls;
            f.wakeups = wakes;
        }
        co_return f;
    }

private:
    QString m_program;
    QString m_device;
    Detached m_process;
    QByteArray m_output;
};

struct Loop {
    const char *name;
    std::function<void()> start;
    std::function<void()> stop;
};

struct Bench {
    TFrmMain &window;
    ReferenceReader &bare;
    ReferenceReader &qt;
    double seconds = 20;
    QStringList loops;

    bool wants(const char *loop) const { return loops.isEmpty() || loops.contains(QLatin1String(loop)); }
};

/// Runs one loop for the time with the two references beside it. A cycle
/// ends with a packet for cycleEnd (none for an idle page); the line's
/// limit counts the reply bytes of the last cycle and fixedMs, the pause a
/// cycle has besides them (the graph's 50 ms between its two requests).
QCoro::Task<> measure(Bench &bench, const Loop &loop, std::optional<Receiver> cycleEnd, double fixedMs)
{
    long cycles = 0;
    qsizetype cycleBytes = 0;
    qsizetype lastCycleBytes = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &bench.window.link(), &SensorLink::packetReceived, &bench.window, [&](Receiver r, const QByteArray &text) {
            cycleBytes += text.size();
            if (cycleEnd && r == *cycleEnd) {
                ++cycles;
                lastCycleBytes = std::exchange(cycleBytes, 0);
            }
        });
    loop.start();
    // Settled first: a page change may read the configuration before its loop.
    co_await delayFor(2s);
    const long cyclesAtStart = cycles;
    bench.bare.start(bench.seconds);
    bench.qt.start(bench.seconds);
    QElapsedTimer wall;
    wall.start();
    const double cpu = processCpuSeconds();
    const double system = processSystemSeconds();
    const long wakes = processWakeups();
    // Under valgrind --tool=callgrind, the loop's instructions alone.
    CALLGRIND_ZERO_STATS;
    co_await delayFor(std::chrono::milliseconds(qint64(bench.seconds * 1000)));
    CALLGRIND_DUMP_STATS_AT(loop.name);
    Figures f;
    f.cpu = processCpuSeconds() - cpu;
    f.system = processSystemSeconds() - system;
    f.wakeups = processWakeups() - wakes;
    f.seconds = double(wall.nsecsElapsed()) / 1e9;
    f.cycles = cycles - cyclesAtStart;
    if (cycleEnd && lastCycleBytes > 0)
        f.limit = 1000.0 / (double(lastCycleBytes) * 1000.0 / LineBytesPerSecond + fixedMs);
    loop.stop();
    QObject::disconnect(counting);
    Figures bare = co_await bench.bare.finish();
    bare.limit = LineBytesPerSecond / 25.0;
    Figures qt = co_await bench.qt.finish();
    qt.limit = bare.limit;
    std::printf("%s\n", loop.name);
    print("window", f);
    print("bare reader", bare);
    print("Qt reader", qt);
    if (bare.cpu > 0)
        std::printf("  window / bare reader: %.2f\n", f.cpu / f.seconds / (bare.cpu / bare.seconds));
    if (qt.cpu > 0)
        std::printf("  window / Qt reader: %.2f\n", f.cpu / f.seconds / (qt.cpu / qt.seconds));
    co_await delayFor(1s);
}

QCoro::Task<> run(Bench &bench)
{
    TFrmMain &window = bench.window;
    if (!co_await window.FormCreate(std::make_unique<QtSerialPortBackend>())) {
        QCoreApplication::exit(1);
        co_return;
    }
    window.show();
    co_await window.finishStartup();
    PageControl &pages = window.pageControl();
    const auto enter = [&pages](QWidget *page) {
        return [&pages, page] { pages.tabBar()->setCurrentIndex(pages.indexOf(page)); };
    };
    GraphPage &graph = window.graphPage();
    const auto leave = enter(&graph);

    if (bench.wants("graph")) {
        co_await measure(bench,
                         {"Graph run", [&graph] { graph.BtnStartGraph()->click(); },
                          [&graph] { graph.BtnStopGraph()->click(); }},
                         Receiver::CmdResponsePkt, double(GraphRun::SwitchDelay.count()));
        co_await waitUntil([&window] { return !window.session().graphRun().isRunning(); }, 10s);
    }
    if (bench.wants("autosetup"))
        co_await measure(bench, {"Auto Setup poll", enter(&window.autoSetupPage()), leave}, Receiver::CmdResponsePkt, 0);
    if (bench.wants("health"))
        co_await measure(bench, {"Health Check poll", enter(&window.healthPage()), leave}, Receiver::CmdResponsePkt, 0);
    if (bench.wants("terminal"))
        co_await measure(bench, {"Terminal, idle", enter(&window.terminalPage()), leave}, std::nullopt, 0);
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(2.0, std::atof(argv[1])) : 20.0;

    QDir::setCurrent(QStringLiteral(VERROLINK_DATA_DIR));
    BenchWindow benchWindow;
    const QStringList simArguments{QStringLiteral("--latency"), QStringLiteral("0"), QStringLiteral("--type"),
                                   QStringLiteral("AAB"), QStringLiteral("--motion"), QStringLiteral("sweep")};
    DetachedSim bareSim(simArguments);
    DetachedSim qtSim(simArguments);
    DetachedSim windowSim(simArguments);
    if (bareSim.device().isEmpty() || qtSim.device().isEmpty() || windowSim.device().isEmpty()) {
        std::fprintf(stderr, "verrolink-sim did not start\n");
        return 1;
    }
    qputenv(PortMap::EnvironmentVariable, QByteArray("1=") + windowSim.device().toLocal8Bit());
    ReferenceReader bare(QStringLiteral("bench_bare_reader"), bareSim.device());
    ReferenceReader qt(QStringLiteral("bench_qt_reader"), qtSim.device());
    Bench bench{benchWindow.window, bare, qt, seconds, {}};
    if (argc > 2)
        bench.loops = QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::printf("%.0f s a loop; line 19200 baud, replies paced a byte at a time; window on the %s platform\n",
                seconds, qPrintable(QGuiApplication::platformName()));
    run(bench);
    return app.exec();
}
