// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the live poll loops of the Auto Setup and Health Check pages,
// entered as the user enters them in the real main window, against the
// paced simulated sensor: how many polls a second they achieve
// against what the line allows for those bytes, and the CPU they cost.
// With BENCH_PTY set the sensor is verrolink-sim on a pseudo-terminal,
// reached through the real serial stack, and the processor time is the
// window's alone.
#include "AutoSetupPage.h"
#include "BenchWindow.h"
#include "HealthPage.h"
#include "QtSerialPortBackend.h"
#include "SimProcess.h"

#include <QApplication>
#include <QDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

/// "D" and its carriage return, then the reply "PPPP,AAAA,BBBB,LLLL,TTTT"
/// and its carriage return, at 10 bits a byte.
constexpr double BytesPerPoll = 2 + 25;
constexpr double LinePollsPerSecond = 19200.0 / 10.0 / BytesPerPoll;

struct Result {
    double seconds = 0;
    double cpu = 0;
    int polls = 0;
};

/// The "D" polls the sensor has received, with the sensor's time of each
/// in milliseconds, since the last call.
using TakePolls = std::function<QList<double>()>;

/// Enters the page as the user does, measures its poll from the first "D"
/// for the given time, and leaves the page again.
QCoro::Task<Result> runPage(TFrmMain &window, const TakePolls &takePolls, QWidget *page, double seconds)
{
    PageControl &pages = window.pageControl();
    takePolls();
    pages.tabBar()->setCurrentIndex(pages.indexOf(page));
    // The page change re-reads the configuration first on some pages; the
    // measure starts with the first poll.
    QList<double> polls;
    const auto firstPoll = [&] {
        polls += takePolls();
        return !polls.isEmpty();
    };
    Result result;
    if (!co_await waitUntil(firstPoll, 10s))
        co_return result;
    const double cpuAtFirstPoll = processCpuSeconds();
    co_await delayFor(std::chrono::milliseconds(qint64(seconds * 1000)));
    result.cpu = processCpuSeconds() - cpuAtFirstPoll;
    polls += takePolls();
    // From the first poll to the start of the last: the polls in between.
    result.seconds = (polls.last() - polls.first()) / 1000.0;
    result.polls = int(polls.size()) - 1;

    pages.tabBar()->setCurrentIndex(0);
    co_await waitUntil([&window] { return !window.owner().hasUserActions(); }, 10s);
    co_return result;
}

void report(const char *name, const Result &r)
{
    if (r.polls == 0) {
        std::printf("%s: no poll\n", name);
        return;
    }
    const double rate = r.polls / r.seconds;
    std::printf("%s: %d polls in %.2f s = %.1f/s, %.1f %% of the line's %.1f/s; CPU %.3f s = %.2f %% of one core\n",
                name, r.polls, r.seconds, rate, 100.0 * rate / LinePollsPerSecond, LinePollsPerSecond, r.cpu,
                100.0 * r.cpu / r.seconds);
}

/// What a measure needs, kept by main for the whole run.
struct Measure {
    TFrmMain &window;
    std::unique_ptr<SerialPort> port;
    TakePolls takePolls;
    double seconds = 0;
};

QCoro::Task<> measureBoth(Measure &measure)
{
    TFrmMain &window = measure.window;
    if (!co_await window.FormCreate(std::move(measure.port))) {
        QCoreApplication::exit(1);
        co_return;
    }
    window.show();
    co_await window.finishStartup();

    report("Auto Setup poll", co_await runPage(window, measure.takePolls, &window.autoSetupPage(), measure.seconds));
    report("Health Check poll", co_await runPage(window, measure.takePolls, &window.healthPage(), measure.seconds));
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;

    QDir::setCurrent(QStringLiteral(VERROLINK_DATA_DIR));
    BenchWindow bench;
    TFrmMain &window = bench.window;
    const bool sweep = !qEnvironmentVariableIsSet("BENCH_STILL");
    if (qEnvironmentVariableIsSet("BENCH_PTY")) {
        // No latency: the line alone, as in process.
        SimProcess sim({QStringLiteral("--log"), QStringLiteral("--latency"), QStringLiteral("0"),
                        QStringLiteral("--type"), QStringLiteral("AAB"), QStringLiteral("--motion"),
                        sweep ? QStringLiteral("sweep") : QStringLiteral("still")});
        if (sim.device().isEmpty()) {
            std::fprintf(stderr, "verrolink-sim did not start\n");
            return 1;
        }
        const TakePolls takePolls = [&sim] {
            QList<double> polls;
            for (const SimProcess::Logged &logged : sim.takeLogged()) {
                if (logged.line == QLatin1String("D"))
                    polls.append(logged.atMs);
            }
            return polls;
        };
        Measure measure{window, std::make_unique<QtSerialPortBackend>(), takePolls, seconds};
        measureBoth(measure);
        return app.exec();
    }

    SimulatedPort &port = *bench.port;
    if (sweep)
        port.sensor().activator().setMotion(SimActivator::Motion::Sweep);
    const TakePolls takePolls = [&port] {
        QList<double> polls;
        for (const auto &r : port.receivedLines()) {
            if (r.line == "D")
                polls.append(r.atMs);
        }
        port.clearReceivedLines();
        return polls;
    };
    Measure measure{window, bench.takePort(), takePolls, seconds};
    measureBoth(measure);
    return app.exec();
}
