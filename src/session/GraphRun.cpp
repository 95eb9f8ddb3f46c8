// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphRun.h"

#include "CommandReplies.h"
#include "ConnectionCheck.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "SwitchState.h"
#include "Waits.h"

namespace {

GraphReading::Switch recorded(SwitchState::Shown shown, GraphReading::Switch before)
{
    switch (shown) {
    case SwitchState::Shown::Open:
        return GraphReading::Switch::Open;
    case SwitchState::Shown::Closed:
        return GraphReading::Switch::Closed;
    case SwitchState::Shown::Unchanged:
        break;
    }
    return before;
}

} // namespace

GraphRun::GraphRun(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_stream(session)
{
}

void GraphRun::stop()
{
    if (m_run)
        m_run->requestStop();
}

void GraphRun::stopForHiddenPage()
{
    if (!m_run)
        return;
    m_pageHidden = true;
    m_run->requestStop();
}

QCoro::Task<> GraphRun::BtnStartGraphClick()
{
    LinkOwner &owner = m_session.owner;
    const ActivityScope run = owner.begin(ActivityKind::GraphRun, QStringLiteral("Graph run"));
    if (!run)
        co_return;
    m_run = run.get();
    m_pageHidden = false;
    SessionModel &model = m_session.model;
    model.setCommandText(QStringLiteral("0"));
    m_session.check.stop();
    m_stream.beginRun();
    m_switchShown = GraphReading::Switch::Unknown;
    model.beginGraphRun();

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

QCoro::Task<std::optional<DataLine>> GraphRun::requestDataLine(StopToken stop)
{
    // Each line is read once, as it is delivered: a line that does not
    // convert is not counted, the pass waits on to its time-out, and the
    // error is reported once a run.
    std::optional<DataLine> read;
    ExchangeRequest data;
    data.receiver = Receiver::DataPkt;
    data.accept = [this, &read](const QByteArray &text) {
        read = m_stream.read(QString::fromLatin1(text));
        return read.has_value();
    };
    const ExchangeResult line = co_await m_session.link.exchange(data, stop);
    if (!line.arrived())
        co_return std::nullopt;
    co_return read;
}

QCoro::Task<bool> GraphRun::pass(StopToken stop)
{
    SessionModel &model = m_session.model;
    const std::optional<DataLine> line = co_await requestDataLine(stop);
    // Stop has emptied the chart and the dial: a reply that arrives after
    // it is taken, not published.
    if (stop.stopRequested())
        co_return false;
    if (line) {
        // A rotary sensor's output is read limited to what its dial shows.
        model.setDataValue(model.state().Type.IsRotary ? rotaryDataValue(line->DataValue) : line->DataValue);
        // A line shown is a reading taken, with the switch output shown
        // beside it; kept at once, so a port that goes next loses nothing.
        model.takeGraphReading(
            GraphReading{QDateTime::currentDateTimeUtc(), line->DataValue, line->secondValue, m_switchShown});
        co_await delayFor(SwitchDelay, stop);
    }
    if (stop.stopRequested())
        co_return false;

    ExchangeRequest switchPoll;
    switchPoll.command = "P";
    switchPoll.receiver = Receiver::CmdResponsePkt;
    const ExchangeResult reading = co_await m_session.link.exchange(switchPoll, stop);
    if (reading.cancelled() || stop.stopRequested())
        co_return false;
    if (reading.arrived() && CommandReplies(model).switchReading(reading.text()))
        publishSwitchState();
    // The switch reading also went into the terminal's history. Nobody sees
    // it there during a run (leaving this page ends the run); emptied after
    // every pass, the history keeps the memory of a run of hours flat.
    if (reading.arrived())
        model.clearHistory();
    co_return true;
}

void GraphRun::publishSwitchState()
{
    const SensorState &state = m_session.model.state();
    SwitchPoll poll;
    poll.SwitchReading = state.SwitchReading;
    poll.OrientedSwitchReading = state.OrientedSwitchReading;
    poll.HighProximityLevel = state.Config.HighProximityLevel;
    poll.LowProximityLevel = state.Config.LowProximityLevel;
    poll.isRotary = state.Type.IsRotary;
    poll.rotaryReversed = state.Type.RotaryReversed;
    poll.reverseSwitch = state.Config.Mode.isSet(ModeFlags::ReverseSwitch);
    const SwitchState::Shown shown = SwitchState::decide(poll);
    m_switchShown = recorded(shown, m_switchShown);
    m_session.model.showSwitchState(shown);
}

void GraphRun::finishRun(bool cancelled)
{
    m_run.reset();
    SessionModel &model = m_session.model;
    // Closing ends the run too: no watchdog check for a window that is going.
    if (!cancelled) {
        if (!model.isActive(Page::Terminal) && !m_session.link.flags().CommsFailed)
            m_session.check.start();
    }
    model.endGraphRun(cancelled);
    if (!cancelled)
        model.clearHistory();
}
