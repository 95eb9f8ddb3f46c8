// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the live poll loops of the Auto Setup and Health Check pages,
// entered as the user enters them in the real main window, against the
// paced simulated sensor: how many polls a second they achieve
// against what the line allows for those bytes, and the CPU they cost.
#include "AppSettings.h"
#include "AutoSetupPage.h"
#include "HealthPage.h"
#include "PageControl.h"
#include "ProcessClock.h"
#include "SimulatedPort.h"
#include "TFrmMain.h"
#include "Waits.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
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

/// Waits until condition holds, looking every millisecond; false after timeout.
template<typename Condition>
QCoro::Task<bool> waitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count())
            co_return false;
        co_await delayFor(1ms);
    }
    co_return true;
}

/// Enters the page as the user does, measures its poll from the first "D"
/// for the given time, and leaves the page again.
QCoro::Task<Result> runPage(TFrmMain &window, SimulatedPort &port, QWidget *page, double seconds)
{
    PageControl &pages = window.pageControl();
    port.clearReceivedLines();
    pages.tabBar()->setCurrentIndex(pages.indexOf(page));
    // The page change re-reads the configuration first on some pages; the
    // measure starts with the first poll.
    double firstPollMs = -1;
    const auto firstPoll = [&port, &firstPollMs] {
        for (const auto &r : port.receivedLines()) {
            if (r.line == "D") {
                firstPollMs = r.atMs;
                return true;
            }
        }
        return false;
    };
    Result result;
    if (!co_await waitUntil(firstPoll, 10s))
        co_return result;
    const double cpuAtFirstPoll = processCpuSeconds();
    co_await delayFor(std::chrono::milliseconds(qint64(seconds * 1000)));
    result.cpu = processCpuSeconds() - cpuAtFirstPoll;
    result.seconds = (port.nowMs() - firstPollMs) / 1000.0;
    for (const auto &r : port.receivedLines())
        result.polls += r.line == "D" && r.atMs >= firstPollMs;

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

QCoro::Task<> measureBoth(TFrmMain &window, std::unique_ptr<SimulatedPort> owned, double seconds)
{
    SimulatedPort &port = *owned;
    if (!co_await window.FormCreate(std::move(owned))) {
        QCoreApplication::exit(1);
        co_return;
    }
    window.show();
    co_await window.finishStartup();

    report("Auto Setup poll", co_await runPage(window, port, &window.autoSetupPage(), seconds));
    report("Health Check poll", co_await runPage(window, port, &window.healthPage(), seconds));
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
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("user.ini"));
    {
        QSettings settings(user, QSettings::IniFormat);
        settings.setValue(QStringLiteral("CsvCount"), 500);
        settings.setValue(QStringLiteral("ConfigOffset"), 0);
        settings.setValue(QStringLiteral("ConfigLen"), 54);
        settings.setValue(QStringLiteral("CalFac"), QStringLiteral("1.0"));
    }
    TFrmMain window;
    window.prompts().setResponder([](const PromptService::Prompt &prompt) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(prompt.title), qPrintable(prompt.text));
        return PromptService::Answer::Ok;
    });
    window.setSettings(std::make_unique<AppSettings>(std::make_unique<QSettings>(user, QSettings::IniFormat),
                                                     std::make_unique<QSettings>(dir.filePath(QStringLiteral("i.ini")),
                                                                                 QSettings::IniFormat)));
    auto owned = std::make_unique<SimulatedPort>();
    SimulatedPort &port = *owned;
    port.setTiming(SimulatedPort::Timing::Paced);
    // The line alone: the sensor's own thinking time is not the loops' cost.
    port.setReplyLatencyMs(0);
    port.sensor().setType("AAB");
    if (!qEnvironmentVariableIsSet("BENCH_STILL"))
        port.sensor().activator().setMotion(SimActivator::Motion::Sweep);
    measureBoth(window, std::move(owned), seconds);
    return app.exec();
}
