// SPDX-License-Identifier: GPL-3.0-or-later
// What a pulled-out sensor costs while the window waits for it: the real
// main window on the paced simulated sensor, the port unplugged, the device
// looked for twice a second; then the time from plugging it back to the
// same sensor's session resumed.
#include "BenchWindow.h"
#include "SensorSession.h"
#include "ManualSetupPage.h"
#include "Reconnector.h"

#include <QApplication>
#include <QDir>

using namespace std::chrono_literals;

namespace {

QCoro::Task<> measure(BenchWindow &bench, double seconds)
{
    if (!co_await startWindow(bench)) {
        QCoreApplication::exit(1);
        co_return;
    }
    TFrmMain &window = bench.window;
    Reconnector &reconnector = window.session().reconnector();

    // The same time connected and idle on the Manual Setup page, for comparison.
    bench.enter(&window.manualSetupPage());
    co_await waitUntil([&window] { return window.owner().isIdle(); }, 10s);
    double cpu = processCpuSeconds();
    co_await delayFor(std::chrono::milliseconds(qint64(seconds * 1000)));
    const double idleCpu = processCpuSeconds() - cpu;

    // The loss shows at the port's next use: the connection check's probe.
    bench.port->unplug();
    if (!co_await waitUntil([&reconnector] { return reconnector.isDisconnected(); }, 10s)) {
        std::printf("the loss was not noticed\n");
        QCoreApplication::exit(1);
        co_return;
    }
    co_await delayFor(1s);
    cpu = processCpuSeconds();
    co_await delayFor(std::chrono::milliseconds(qint64(seconds * 1000)));
    const double awayCpu = processCpuSeconds() - cpu;

    QElapsedTimer back;
    back.start();
    bool resumed = false;
    QObject context;
    QObject::connect(&reconnector, &Reconnector::resumed, &context, [&resumed] { resumed = true; });
    bench.port->plugIn();
    co_await waitUntil([&resumed] { return resumed; }, 10s);
    const qint64 resumeMs = back.elapsed();

    std::printf("connected and idle: CPU %.4f s in %.0f s = %.3f %% of one core\n", idleCpu, seconds,
                100.0 * idleCpu / seconds);
    std::printf("disconnected, watching: CPU %.4f s in %.0f s = %.3f %% of one core\n", awayCpu, seconds,
                100.0 * awayCpu / seconds);
    if (resumed)
        std::printf("plugged back: session resumed after %lld ms\n", static_cast<long long>(resumeMs));
    else
        std::printf("plugged back: not resumed within 10 s\n");
    QCoreApplication::exit(resumed ? 0 : 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    QDir::setCurrent(QStringLiteral(VERROLINK_DATA_DIR));
    BenchWindow bench;
    // Kept until the end: the measure runs in the event loop.
    const QCoro::Task<> run = measure(bench, seconds);
    return app.exec();
}
