// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping records while a poll loop runs: the Auto Setup page's poll in the
// real main window against the paced simulated sensor, first alone, then
// while the window keeps ten records a second (far more than any station
// makes) in a SQLite file. The loop's rate must not change; each record
// costs its reporter microseconds and is on disk milliseconds later.
#include "ActionRecorder.h"
#include "AutoSetupPage.h"
#include "BenchWindow.h"
#include "RecordStore.h"
#include "SessionModel.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Comes to 1920 / 27, about 71.1; report() gives measured rates as a percentage of it.
constexpr double LinePollsPerSecond = 19200.0 / 10.0 / (2 + 25);
// The pause after each record; the time spent reporting adds to it, so the true rate stays
// slightly under ten a second.
constexpr auto RecordInterval = 100ms;

struct Phase {
    double seconds = 0;
    double cpu = 0;
    int polls = 0;
};

// Nearest rank on a sorted copy, so the caller's list keeps its order. An empty list gives 0,
// which also keeps the unsigned size() - 1 from wrapping.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 200 values and p = 0.95 the index is 0.95 * 199 + 0.5 = 189.55, cut to 189; p = 1.0
    // gives 199, the last.
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

void report(const char *name, const Phase &phase)
{
    const double rate = phase.polls / phase.seconds;
    std::printf("%s: %.1f polls a second, %.1f %% of the line's %.1f; CPU %.2f %% of one core\n", name, rate,
                100.0 * rate / LinePollsPerSecond, LinePollsPerSecond, 100.0 * phase.cpu / phase.seconds);
}

// Runs as a coroutine on the event loop that main() starts and ends that loop through exit(): 1
// when the window or the poll does not start, 0 after the report. It holds bench by reference, so
// bench must outlive it.
QCoro::Task<> measure(BenchWindow &bench, double seconds)
{
    if (!co_await startWindow(bench)) {
        QCoreApplication::exit(1);
        co_return;
    }
    TFrmMain &window = bench.window;
    SimulatedPort &port = *bench.port;
    // Opened before the measure: a station opens its store with its first record.
    RecordStore &store = window.recorder().store();

    // Drops earlier lines, so the "D" awaited below was received after this point.
    port.clearReceivedLines();
    bench.enter(&window.autoSetupPage());
    const bool polling = co_await waitUntil(
        [&port] {
            for (const auto &r : port.receivedLines())
                if (r.line == "D")
                    return true;
            return false;
        },
        10s);
    if (!polling) {
        std::printf("no poll\n");
        QCoreApplication::exit(1);
        co_return;
    }
    co_await delayFor(1s);

    Phase alone;
    // The port's clock gives both the mark for pollsSince() and the elapsed time, so count and
    // duration cover the same span.
    double startMs = port.nowMs();
    double cpu = processCpuSeconds();
    co_await delayFor(std::chrono::milliseconds(qint64(seconds * 1000)));
    alone.cpu = processCpuSeconds() - cpu;
    alone.seconds = (port.nowMs() - startMs) / 1000.0;
    alone.polls = bench.pollsSince(startMs);

    std::vector<double> submitUs;
    std::vector<double> onDiskMs;
    QElapsedTimer sinceSubmit;
    bool waitingForDisk = false;
    // Declared after the variables the lambda captures by reference, so it is destroyed first and
    // cuts the connection before they go.
    QObject context;
    QObject::connect(&store, &RecordStore::pendingChanged, &context, [&](int count) {
        // A record reported while an earlier one is still pending restarts the timer, so onDiskMs
        // can hold fewer values than there were records.
        if (count == 0 && waitingForDisk) {
            onDiskMs.push_back(double(sinceSubmit.nsecsElapsed()) / 1e6);
            waitingForDisk = false;
        }
    });
    const RecordedSensor sensor = window.model().recordedSensor();
    Phase recording;
    startMs = port.nowMs();
    cpu = processCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    int records = 0;
    while (clock.elapsed() < qint64(seconds * 1000)) {
        ActionRecord record = ActionRecord::now(ActionRecord::Kind::ConfigurationWrite, sensor,
                                                ActionRecord::Outcome::Pass, QString());
        record.details.insert(QStringLiteral("Command"), QStringLiteral("CalR%1").arg(records % 4096, 4, 16, QLatin1Char('0')));
        QElapsedTimer call;
        call.start();
        // Set before the call, so that a zero count signalled during it is timed too.
        waitingForDisk = true;
        sinceSubmit.start();
        window.model().reportAction(record);
        submitUs.push_back(double(call.nsecsElapsed()) / 1e3);
        ++records;
        // Hands control back to the event loop, so the poll goes on between records.
        co_await delayFor(RecordInterval);
    }
    recording.cpu = processCpuSeconds() - cpu;
    recording.seconds = (port.nowMs() - startMs) / 1000.0;
    recording.polls = bench.pollsSince(startMs);

    report("Auto Setup poll alone", alone);
    report("Auto Setup poll keeping 10 records a second", recording);
    std::printf("%d records: reporting one on the window's thread, median %.1f us, 95th percentile %.1f us, "
                "slowest %.1f us\n",
                records, percentile(submitUs, 0.5), percentile(submitUs, 0.95), percentile(submitUs, 1.0));
    std::printf("from report to on disk (SQLite, synchronous = FULL): median %.1f ms, 95th percentile %.1f ms, "
                "slowest %.1f ms (%zu measured)\n",
                percentile(onDiskMs, 0.5), percentile(onDiskMs, 0.95), percentile(onDiskMs, 1.0), onDiskMs.size());
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which reads it; a platform already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    QDir::setCurrent(QStringLiteral(VERROLINK_DATA_DIR));
    BenchWindow bench;
    // Needs the path from bench, and must be set before measure() opens the store.
    qputenv("VERROLINK_RECORDS", "sqlite:" + bench.path(QStringLiteral("records.sqlite")).toLocal8Bit());
    // Kept until the end: the measure runs in the event loop.
    const QCoro::Task<> run = measure(bench, seconds);
    return app.exec();
}
