// SPDX-License-Identifier: GPL-3.0-or-later
#include "HealthPoller.h"

#include "BusyIndicator.h"
#include "ColorValue.h"
#include "HandlerGuard.h"
#include "HealthPage.h"
#include "HealthRules.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionFlags.h"
#include "TerminalPage.h"
#include "Tpgraph.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

// Runs the Health Check page: a loop sends "D", waits for the reply and shows the live reading
// that the session state then holds. The loop handles events itself, so button clicks and page
// changes arrive while it runs. Pause only flips a session flag that the display step reads, and
// the environmental test button only leaves a request. The loop picks that request up after a
// reading has arrived, and the test then does its own polling until it ends.
HealthPoller::HealthPoller(Session &session, HealthPage &page, TerminalPage &terminal, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
    , m_terminal(terminal)
{
    // The slots use this alias after the constructor has returned, which works because it names
    // the session's own member; the session must outlive the connections.
    PromptService &prompts = m_session.prompts;
    connect(m_page.BtnPause(), &QPushButton::clicked, this,
            [this, &prompts] { runGuarded(prompts, [this] { BtnPauseClick(); }); });
    connect(m_page.BtnEnviro(), &QPushButton::clicked, this,
            [this, &prompts] { runGuarded(prompts, [this] { BtnEnviroClick(); }); });
}

void HealthPoller::BtnPauseClick()
{
    SessionFlags &flags = m_session.flags;
    // Polling goes on while paused; just the graph and the percentage stand still. The button
    // names what the next click does.
    flags.StrengthPaused = !flags.StrengthPaused;
    m_page.BtnPause()->setText(flags.StrengthPaused ? QStringLiteral("Start") : QStringLiteral("Pause"));
}

void HealthPoller::BtnEnviroClick()
{
    // The test is not started from the click, because it polls too and would run nested inside the
    // loop's current pass. Several clicks before it starts still give one test.
    m_enviroRequested = true;
}

void HealthPoller::HealthPoll()
{
    SessionFlags &flags = m_session.flags;
    m_page.StrengthGraph()->Reset();
    flags.HealthStop = false;
    m_running = true;
    // Also resets the flag when an exception leaves the loop.
    const auto stopped = qScopeGuard([this] { m_running = false; });
    while (flags.ActivePage == Page::HealthCheck && !flags.HealthStop) {
        QCoreApplication::processEvents();
        const bool arrived = poll();
        const bool timedOut = m_session.link.flags().TimeoutFired;
        // A first verdict from the timeout alone; if a reading arrived, showReading replaces it
        // with one based on the coil values.
        m_page.CbSensorFault()->setChecked(timedOut);
        if (timedOut)
            m_page.EdTemp()->clear();
        if (!arrived)
            continue;
        showReading();
        if (m_enviroRequested)
            runEnvironmentalTest();
    }
    m_terminal.MMresponse()->clear();
}

bool HealthPoller::poll()
{
    SensorLink &link = m_session.link;
    TransactOptions options;
    options.guard = TransactGuard::AtLeastOneFree;
    // Lets a stop request end the wait for a reply, both in the live loop and in the test.
    options.extraStop = [this] { return m_session.flags.HealthStop; };
    link.transact(Receiver::CmdResponsePkt, "D", options);
    return link.packetArrived(Receiver::CmdResponsePkt);
}

namespace {

void showText(QLabel *label, const QString &text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    label->adjustSize();
}

} // namespace

void HealthPoller::showReading()
{
    const LiveReading &live = m_session.state.Live;
    if (!m_session.flags.StrengthPaused) {
        Tpgraph *graph = m_page.StrengthGraph();
        graph->DataPoint(ColorValue::Blue, live.Strength);
        graph->Update();
        showText(m_page.ActPer(), HealthRules::strengthPercentText(live.Strength));
    }
    m_page.CbSensorFault()->setChecked(HealthRules::sensorFault(live.CoilA, live.CoilB, live.Baseline));
    const Sensor &sensor = m_session.state.sensor();
    m_page.CbActOut()->setChecked(HealthRules::activatorInRange(live.Position, live.SignalSum,
                                                                sensor.ActivatorRangeMin(),
                                                                sensor.ActivatorRangeMax()));
    const QString temperature = HealthRules::temperatureText(live.TemperatureCode);
    // The texts change far less often than readings come: an unchanged text
    // costs no layout and no repaint.
    if (m_page.EdTemp()->text() != temperature)
        m_page.EdTemp()->setText(temperature);
}

void HealthPoller::runEnvironmentalTest()
{
    SessionFlags &flags = m_session.flags;
    // Cleared first, so one request runs one test and a later click counts as a new request.
    m_enviroRequested = false;
    m_noise.start();
    m_page.ReEnviro()->clear();
    m_page.TestProgress()->setMaximum(SampleCount);
    m_page.TestProgress()->setValue(0);
    m_session.prompts.message(TestWarning, QStringLiteral("Warning"));

    QWidget *window = m_page.window();
    // Disabled separately from the window: enabling a window does not enable a child that was
    // disabled itself, so the guard below has to undo both.
    m_page.BtnEnviro()->setEnabled(false);
    BusyScope busy(m_session.busy);
    window->setEnabled(false);
    // Declared after the busy scope and so destroyed before it: the window is enabled again, then
    // the busy state ends. Both happen on the early return too.
    const auto restore = qScopeGuard([this, window] {
        window->setEnabled(true);
        m_page.BtnEnviro()->setEnabled(true);
    });

    bool lastArrived = false;
    // A missed reply is not retried and its index stays unrecorded. With 3 misses in 100 the
    // progress ends at 97. The delay follows arrived readings only, so a full run takes at least
    // 10 seconds.
    for (int i = 0; i < SampleCount; ++i) {
        lastArrived = poll();
        if (lastArrived) {
            m_noise.record(i, m_session.state.Live.Position);
            m_session.link.delay(SampleDelayMs);
            m_page.TestProgress()->setValue(m_page.TestProgress()->value() + 1);
        }
        if (flags.HealthStop)
            break;
    }
    // Closing ends a test quietly: no result and no message.
    if (flags.HealthStop)
        return;
    // The last pass alone decides: a miss at index 50 still gives a result, a miss at index 99
    // gives the error.
    if (lastArrived)
        m_page.ReEnviro()->appendPlainText(m_noise.resultLine());
    else
        m_session.prompts.message(QStringLiteral("Comms error."), QStringLiteral("Error"));
}
