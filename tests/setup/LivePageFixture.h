// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindowFixture.h"
#include "AutoSetupLiveView.h"

#include "AutoSetupHandlers.h"
#include "AutoSetupPoller.h"
#include "SensorSession.h"

#include <QTest>

#include <functional>

/// What a test does while a page's loop runs: steps run one after another,
/// each when its condition holds, while the loop polls on beside them.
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

/// The started window on the simulated sensor, with a page's live loop
/// started as the user starts it: a click on the page's tab. The loop is an
/// activity of its own; the script's steps run from the event loop while it
/// polls, and the script ends by leaving the page or closing the window.
class LivePageFixture : public MainWindowFixture
{
protected:
    /// Clicks the tab of page, which starts its loop once the page change
    /// is done, and runs script beside it while running says the loop runs.
    /// A user action a step starts (a click on a Set button, Program
    /// Sensor) runs to its end before the next step, as the user would wait
    /// for it. Afterwards Graph Display is made active, as the user would,
    /// unless the script left the page itself or closed the window; either
    /// way the loop has ended when this returns.
    void runLoop(const char *page, const std::function<bool()> &running, const LoopScript &script)
    {
        clickTab(page);
        for (const LoopScript::Step &step : script.m_steps) {
            if (!QTest::qWaitFor(step.ready, step.timeoutMs)) {
                ADD_FAILURE() << "timed out waiting for " << step.what.toStdString();
                break;
            }
            if (!running()) {
                ADD_FAILURE() << "the loop ended before its script";
                break;
            }
            step.act();
            settle();
        }
        if (window().isVisible() && !window().owner().isClosed() && window().activePage() == this->page(page))
            clickTab("TabSheet6");
        EXPECT_TRUE(QTest::qWaitFor([&running] { return !running(); }, 5000)) << "the loop goes on";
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

    AutoSetupPoller &poller() { return window().session().autoSetupPoll(); }
    AutoSetupHandlers &handlers() { return window().autoSetupHandlers(); }
    HealthPoller &healthPoller() { return window().session().healthPoll(); }

    /// Steps that put the still activator at position and wait until the
    /// live line shows it at x.
    void moveTo(LoopScript &script, int position, int x)
    {
        script.then([this, position] { sensor().activator().setPosition(position); })
            .waitUntil([this, x] { return window().autoSetupView().LastBarX() == x; }, "the line to move");
    }

    /// The simulated sensor answers each line after latencyMs, its replies
    /// paced by the line rate, as a real one does.
    void answerAfter(int latencyMs)
    {
        port().setTiming(SimulatedPort::Timing::Paced);
        port().setReplyLatencyMs(latencyMs);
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
