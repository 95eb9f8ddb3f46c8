// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppSettings.h"
#include "PageControl.h"
#include "ProcessClock.h"
#include "SimulatedPort.h"
#include "TFrmMain.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

/// The real main window on private settings and the paced in-process
/// simulated sensor, as the benchmarks of whole activities use it.
class BenchWindow
{
public:
    BenchWindow()
    {
        const QString user = m_dir.filePath(QStringLiteral("user.ini"));
        {
            QSettings settings(user, QSettings::IniFormat);
            settings.setValue(QStringLiteral("CsvCount"), 500);
            settings.setValue(QStringLiteral("ConfigOffset"), 0);
            settings.setValue(QStringLiteral("ConfigLen"), 54);
            settings.setValue(QStringLiteral("CalFac"), QStringLiteral("1.0"));
        }
        window.prompts().setResponder([](const PromptService::Prompt &prompt) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(prompt.title), qPrintable(prompt.text));
            return PromptService::Answer::Ok;
        });
        window.setSettings(std::make_unique<AppSettings>(
            std::make_unique<QSettings>(user, QSettings::IniFormat),
            std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("installation.ini")), QSettings::IniFormat)));
        auto owned = std::make_unique<SimulatedPort>();
        port = owned.get();
        port->setTiming(SimulatedPort::Timing::Paced);
        // The line alone: the sensor's own thinking time is not what is measured.
        port->setReplyLatencyMs(0);
        port->sensor().setType("AAB");
        m_owned = std::move(owned);
    }

    /// The simulated port, handed to the window's start-up once.
    std::unique_ptr<SimulatedPort> takePort() { return std::move(m_owned); }

    /// Makes page the shown page as a click on its tab does.
    void enter(QWidget *page)
    {
        PageControl &pages = window.pageControl();
        pages.tabBar()->setCurrentIndex(pages.indexOf(page));
    }

    /// The "D" polls the sensor received at or after sinceMs.
    int pollsSince(double sinceMs) const
    {
        int polls = 0;
        for (const auto &r : port->receivedLines())
            polls += r.line == "D" && r.atMs >= sinceMs;
        return polls;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    TFrmMain window;
    SimulatedPort *port = nullptr;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SimulatedPort> m_owned;
};

/// Start-up as the splash window ends it; false when no port opened.
inline QCoro::Task<bool> startWindow(BenchWindow &bench)
{
    const bool opened = co_await bench.window.FormCreate(bench.takePort());
    if (!opened)
        co_return false;
    bench.window.show();
    co_await bench.window.finishStartup();
    co_return true;
}

/// Waits until condition holds, looking every millisecond; false after timeout.
template<typename Condition>
QCoro::Task<bool> waitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count())
            co_return false;
        co_await delayFor(std::chrono::milliseconds(1));
    }
    co_return true;
}
