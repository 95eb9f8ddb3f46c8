// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphLoop.h"

#include "CommandReplies.h"
#include "ConnectionCheck.h"
#include "DataStream.h"
#include "GraphPage.h"
#include "GraphViews.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"

#include <QPushButton>

GraphLoop::GraphLoop(Session &session, GraphPage &page, GraphViews &views, DataStream &stream, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
    , m_views(views)
    , m_stream(stream)
{
}

void GraphLoop::stop()
{
    if (m_run)
        m_run->requestStop();
}

void GraphLoop::stopForHiddenPage()
{
    if (!m_run)
        return;
    m_pageHidden = true;
    m_run->requestStop();
}

QCoro::Task<> GraphLoop::BtnStartGraphClick()
{
    LinkOwner &owner = m_session.owner;
    const ActivityScope run = owner.begin(ActivityKind::GraphRun, QStringLiteral("Graph run"));
    if (!run)
        co_return;
    m_run = run.get();
    m_pageHidden = false;
    m_session.model.setCommandText(QStringLiteral("0"));
    m_page.BtnStartGraph()->setEnabled(false);
    m_page.BtnStopGraph()->setEnabled(true);
    m_session.check.stop();
    m_stream.beginRun();
    m_views.prepareRun();
    m_switchShown = GraphReading::Switch::Unknown;

    const StopToken stop = run.stop();
    bool cancelled = false;
    try {
        while (!stop.stopRequested()) {
            if (!co_await run.acquire())
                break;
            const bool goOn = co_await pass(stop);
            // Once the page has gone, replies still on their way are let in
            // before anyone else sends.
            if (m_pageHidden && !stop.cancelled())
                co_await paceFor(HideSettle, stop);
            run.release();
            if (!goOn)
                break;
        }
        cancelled = stop.cancelled();
    } catch (...) {
        // A run that a port error ends must not leave Start disabled for good.
        finishRun(stop.cancelled());
        throw;
    }
    finishRun(cancelled);
}

QCoro::Task<bool> GraphLoop::pass(StopToken stop)
{
    SensorLink &link = m_session.link;
    ExchangeRequest data;
    data.receiver = Receiver::DataPkt;
    // A line that does not convert is not counted: the pass waits on to its
    // time-out, and the error is reported once a run.
    data.accept = [this](const QByteArray &text) { return m_stream.accepts(QString::fromLatin1(text)); };
    const ExchangeResult line = co_await link.exchange(data, stop);
    if (line.cancelled())
        co_return false;
    // Stop has emptied the chart and the dial: a reply that arrives after
    // it is taken, not shown.
    if (line.arrived() && !stop.stopRequested()) {
        const DataLine shown = m_stream.DataPktStringPacket(line.text());
        // A line shown is a reading taken, with the switch output shown
        // beside it; kept at once, so a port that goes next loses nothing.
        m_session.model.takeGraphReading(
            GraphReading{QDateTime::currentDateTimeUtc(), shown.DataValue, shown.secondValue, m_switchShown});
        m_views.plot();
    }
    // A pass under way is completed whoever asked the run to end (Stop, the
    // page hidden, a user action that needs the link): the switch request
    // still goes out, at its pace. Only a cancel sends nothing more.
    if (line.arrived() && !co_await paceFor(SwitchDelay, stop))
        co_return false;

    ExchangeRequest switchPoll;
    switchPoll.command = "P";
    switchPoll.receiver = Receiver::CmdResponsePkt;
    const ExchangeResult reading = co_await link.exchange(switchPoll, stop);
    if (reading.cancelled() || stop.stopRequested())
        co_return false;
    if (reading.arrived() && CommandReplies(m_session.model).switchReading(reading.text())) {
        switch (m_views.showSwitchState()) {
        case SwitchState::Shown::Open:
            m_switchShown = GraphReading::Switch::Open;
            break;
        case SwitchState::Shown::Closed:
            m_switchShown = GraphReading::Switch::Closed;
            break;
        case SwitchState::Shown::Unchanged:
            break;
        }
    }
    // The switch reading also went into the terminal's history. Nobody sees
    // it there during a run (leaving this page ends the run); emptied after
    // every pass, the history keeps the memory of a run of hours flat.
    if (reading.arrived())
        m_session.model.clearHistory();
    co_return true;
}

void GraphLoop::finishRun(bool cancelled)
{
    m_run.reset();
    // Closing ends the run too: no watchdog check for a window that is going.
    if (cancelled)
        return;
    if (!m_session.model.isActive(Page::Terminal) && !m_session.link.flags().CommsFailed)
        m_session.check.start();
    m_page.BtnStartGraph()->setEnabled(true);
    m_session.model.clearHistory();
}
