// SPDX-License-Identifier: GPL-3.0-or-later
// The graph run of the real main window, started and stopped with its
// buttons as a user does, against the paced simulated sensor, whose line
// moves bytes at 19200 baud and answers without further delay:
// passes per second against what the line allows for the bytes of a pass
// plus the 50 ms between its two requests, processor time, and memory after
// the first minute against the end of the run.
//
//   bench_graph [seconds]     (default 600; the first mark is at 60 s or a
//                              tenth of a shorter run)
#include "GraphDisplay.h"
#include "GraphRun.h"
#include "GraphPage.h"
#include "ProcessClock.h"
#include "SimulatedPort.h"
#include "TFrmMain.h"
#include "Waits.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace std::chrono_literals;

namespace {

/// Resident memory of the process in KiB, from /proc.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

/// Bytes the heap has handed out and not taken back.
long heapInUseKiB()
{
    return long(mallinfo2().uordblks / 1024);
}

struct Mark {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long passes = 0;
    long residentKiB = 0;
    long heapKiB = 0;
};

/// The window started on the port, the run from its Start button for the
/// given time (marks at firstMarkSeconds and at the end) and stopped with
/// its Stop button.
QCoro::Task<> runGraph(TFrmMain &window, std::unique_ptr<SimulatedPort> owned, int seconds, int firstMarkSeconds)
{
    SimulatedPort *sim = owned.get();
    if (!co_await window.FormCreate(std::move(owned))) {
        QCoreApplication::exit(1);
        co_return;
    }
    window.show();
    co_await window.finishStartup();

    // The bytes of the last pass, for the line's limit; a pass ends with
    // its switch reading.
    long passes = 0;
    qsizetype dataBytes = 0;
    qsizetype switchBytes = 0;
    GraphRun &loop = window.session().graphRun();
    const QMetaObject::Connection counting = QObject::connect(
        &window.link(), &SensorLink::packetReceived, &window, [&](Receiver receiver, const QByteArray &text) {
            if (!loop.isRunning())
                return;
            if (receiver == Receiver::DataPkt) {
                dataBytes = text.size();
            } else if (receiver == Receiver::CmdResponsePkt) {
                switchBytes = text.size();
                ++passes;
            }
        });
    // The simulated port keeps every line it received for tests to read;
    // that record is not the application's, so it is emptied as the run goes.
    QTimer tidy;
    QObject::connect(&tidy, &QTimer::timeout, sim, &SimulatedPort::clearReceivedLines);
    tidy.start(10000);

    QElapsedTimer wall;
    wall.start();
    const double cpuAtStart = processCpuSeconds();
    const auto mark = [&] {
        return Mark{double(wall.nsecsElapsed()) / 1e9, processCpuSeconds() - cpuAtStart, passes, residentKiB(),
                    heapInUseKiB()};
    };
    window.graphPage().BtnStartGraph()->click();
    co_await delayFor(std::chrono::seconds(firstMarkSeconds));
    const Mark first = mark();
    std::printf("%3d s: %ld passes, resident %ld KiB, heap %ld KiB\n", firstMarkSeconds, first.passes,
                first.residentKiB, first.heapKiB);
    std::fflush(stdout);
    co_await delayFor(std::chrono::seconds(seconds - firstMarkSeconds));
    const Mark last = mark();
    window.graphPage().BtnStopGraph()->click();
    while (loop.isRunning())
        co_await delayFor(10ms);
    QObject::disconnect(counting);

    const double byteMs = double(SimulatedPort::ByteTimeNs) / 1e6;
    // A bare carriage return, the data line, "P" and its carriage return, the switch reading.
    const qsizetype passBytes = 1 + dataBytes + 2 + switchBytes;
    const double switchDelayMs = double(GraphRun::SwitchDelay.count());
    const double limitMs = double(passBytes) * byteMs + switchDelayMs;
    const double limitPerSecond = 1000.0 / limitMs;
    const double rate = double(last.passes - first.passes) / (last.wallSeconds - first.wallSeconds);
    const double cpuPercent = 100.0 * (last.cpuSeconds - first.cpuSeconds) / (last.wallSeconds - first.wallSeconds);

    std::printf("%3d s: %ld passes, resident %ld KiB, heap %ld KiB\n", seconds, last.passes, last.residentKiB,
                last.heapKiB);
    std::printf("pass: %lld bytes on the line (%.2f ms) + %.0f ms: limit %.2f passes/s\n", (long long)passBytes,
                double(passBytes) * byteMs, switchDelayMs, limitPerSecond);
    std::printf("from %d s to %d s: %.2f passes/s = %.1f %% of the limit; CPU %.2f %% of one core\n",
                firstMarkSeconds, seconds, rate, 100.0 * rate / limitPerSecond, cpuPercent);
    std::printf("memory %d s -> %d s: resident %+ld KiB, heap %+ld KiB\n", firstMarkSeconds, seconds,
                last.residentKiB - first.residentKiB, last.heapKiB - first.heapKiB);
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VerroLink"));
    const int seconds = argc > 1 ? qMax(10, QByteArray(argv[1]).toInt()) : 600;
    const int firstMarkSeconds = qMin(60, seconds / 10);

    // The switch-point marker pictures are read from the current directory.
    QDir::setCurrent(QStringLiteral(VERROLINK_SOURCE_DIR "/data"));
    QTemporaryDir settingsDir;
    const QString userPath = settingsDir.filePath(QStringLiteral("user.ini"));
    {
        QFile user(userPath);
        if (!user.open(QIODevice::WriteOnly))
            return 1;
        user.write("[General]\nComport=1\nCsvCount=500\nConfigOffset=0\nConfigLen=54\nCalFac=1.0\n");
    }
    TFrmMain window;
    window.setSettings(std::make_unique<AppSettings>(
        std::make_unique<QSettings>(userPath, QSettings::IniFormat),
        std::make_unique<QSettings>(settingsDir.filePath(QStringLiteral("installation.ini")), QSettings::IniFormat)));
    window.prompts().setResponder([](const PromptService::Prompt &prompt) {
        std::printf("prompt: %s\n", qPrintable(prompt.text));
        return PromptService::Answer::Ok;
    });

    auto port = std::make_unique<SimulatedPort>();
    port->setTiming(SimulatedPort::Timing::Paced);
    // Only the line's own pace: no time for the sensor to think.
    port->setReplyLatencyMs(0);
    port->sensor().activator().setMotion(SimActivator::Motion::Sweep);
    runGraph(window, std::move(port), seconds, firstMarkSeconds);
    return app.exec();
}
