// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindowFixture.h"

#include "AutoSetupHandlers.h"
#include "AutoSetupPoller.h"
#include "PageSwitcher.h"

#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

/// What a test does while a page's loop runs: steps run one after another
/// from a timer inside the loop's waits, each when its condition holds. A
/// step must not wait itself, since the loop stands still until it returns.
class LoopScript
{
public:
    /// Runs act as the next step.
    LoopScript &then(std::function<void()> act)
    {
        m_steps.append({[] { return true; }, std::move(act), {}, 5000});
        return *this;
    }
    /// Goes on once ready holds; the test fails after timeoutMs.
    LoopScript &waitUntil(std::function<bool()> ready, const char *what = "a condition", int timeoutMs = 5000)
    {
        m_steps.append({std::move(ready), [] {}, QString::fromLatin1(what), timeoutMs});
        return *this;
    }

private:
    friend class LivePageFixture;
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
        QString what;
        int timeoutMs = 5000;
    };
    QList<Step> m_steps;
};

/// The started window on the simulated sensor, with a page's live loop run
/// as the user starts it: a click on the page's tab. The loop runs inside
/// that click; script runs inside the loop's waits and ends by leaving the
/// page or closing the window, so the click returns.
class LivePageFixture : public MainWindowFixture
{
protected:
    /// Clicks the tab of page, which runs its loop, and runs script inside
    /// it once running says the loop runs (the page change may read the
    /// sensor first). Afterwards Graph Display is made active, as the user
    /// would, unless the script left the page itself or closed the window.
    void runLoop(const char *page, const std::function<bool()> &running, const LoopScript &script)
    {
        qsizetype next = 0;
        bool inStep = false;
        bool failed = false;
        QElapsedTimer stepClock;
        QTimer ticker;
        ticker.setInterval(2);
        const auto finish = [&] {
            ticker.stop();
            if (window().isVisible() && window().activePage() == this->page(page))
                clickTab("TabSheet6");
        };
        QObject::connect(&ticker, &QTimer::timeout, &window(), [&] {
            // A step's own waits let the timer fire again; steps never overlap.
            if (inStep || !running())
                return;
            inStep = true;
            while (next < script.m_steps.size() && script.m_steps[next].ready()) {
                script.m_steps[next].act();
                ++next;
                stepClock.start();
            }
            if (next < script.m_steps.size() && stepClock.elapsed() > script.m_steps[next].timeoutMs) {
                ADD_FAILURE() << "timed out waiting for " << script.m_steps[next].what.toStdString();
                failed = true;
                next = script.m_steps.size();
            }
            inStep = false;
            if (next == script.m_steps.size())
                finish();
        });
        stepClock.start();
        ticker.start();
        clickTab(page);
        EXPECT_TRUE(failed || next == script.m_steps.size()) << "the loop ended before its script";
    }

    void runAutoSetup(const LoopScript &script)
    {
        runLoop("TabAutoSet", [this] { return poller().isRunning(); }, script);
    }

    void runHealth(const LoopScript &script)
    {
        runLoop("TabHealth", [this] { return healthPoller().isRunning(); }, script);
    }

    /// Waits, processing events, until done holds; fails the test after ms.
    static bool waitFor(const std::function<bool()> &done, int ms = 5000)
    {
        const bool ok = QTest::qWaitFor(done, ms);
        EXPECT_TRUE(ok) << "timed out waiting";
        return ok;
    }

    AutoSetupPoller &poller() { return window().pageSwitcher().autoSetupPoller(); }
    AutoSetupHandlers &handlers() { return window().autoSetupHandlers(); }
    HealthPoller &healthPoller() { return window().pageSwitcher().healthPoller(); }

    /// Steps that put the still activator at position and wait until the
    /// live line shows it at x.
    void moveTo(LoopScript &script, int position, int x)
    {
        script.then([this, position] { sensor().activator().setPosition(position); })
            .waitUntil([this, x] { return poller().LastBarX() == x; }, "the line to move");
    }

    /// The received lines that are not polls ("D") or the watchdog's bare
    /// carriage returns, with their times in ms on the port's clock.
    QList<SimulatedPort::LineRecord> commandsReceived()
    {
        QList<SimulatedPort::LineRecord> records;
        for (const SimulatedPort::LineRecord &r : port().receivedLines()) {
            if (!r.line.isEmpty() && r.line != "D")
                records << r;
        }
        return records;
    }
};
