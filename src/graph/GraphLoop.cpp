// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphLoop.h"

#include "DataStream.h"
#include "GraphViews.h"
#include "GraphPage.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionFlags.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>

GraphLoop::GraphLoop(Session &session, GraphPage &page, GraphViews &views, DataStream &stream,
                     QPlainTextEdit &history, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
    , m_views(views)
    , m_stream(stream)
    , m_history(history)
{
}

void GraphLoop::BtnStartGraphClick()
{
    SessionFlags &flags = m_session.flags;
    SensorLink &link = m_session.link;

    flags.CommandText = QStringLiteral("0");
    m_page.BtnStartGraph()->setEnabled(false);
    m_page.BtnStopGraph()->setEnabled(true);
    flags.GraphRunning = true;
    link.stopCheckTimer();
    link.flags().WatchdogProbe = false;
    m_stream.beginRun();

    // A run that a port error ends must not leave Start disabled for good,
    // nor the loop's flags standing for the next user of the link.
    const auto finished = qScopeGuard([this] { finishRun(); });
    m_views.prepareRun();
    while (flags.GraphRunning)
        pass();
}

void GraphLoop::pass()
{
    QCoreApplication::processEvents();
    if (requestData()) {
        m_views.plot();
        m_session.link.delay(SwitchDelayMs);
    }
    if (requestSwitch())
        m_views.showSwitchState();
    // The switch reading also went into the terminal's history. Nobody sees
    // it there during a run (leaving this page ends the run) and the run's
    // end clears it; cleared after every pass, the history cannot grow
    // without bound through a run of hours.
    if (!m_history.document()->isEmpty())
        m_history.clear();
}

bool GraphLoop::requestData()
{
    SensorLink &link = m_session.link;
    LinkFlags &linkFlags = link.flags();
    const SessionFlags &flags = m_session.flags;
    const auto stopped = [&flags] { return !flags.GraphRunning; };

    // Spelled out rather than a transaction: a line that does not convert
    // is delivered but does not count, and the wait goes on to the time-out.
    linkFlags.TimeoutFired = false;
    link.packetArrived(Receiver::DataPkt) = false;
    m_stream.expectLine();
    link.enable(Receiver::DataPkt);
    const auto closed = qScopeGuard([&link] {
        link.timeoutTimer().stop();
        link.disable(Receiver::DataPkt);
    });
    link.sendTerminator();
    if (!link.timeoutTimer().isActive())
        link.timeoutTimer().start();
    link.awaitPacket(Receiver::DataPkt, stopped);
    while (link.packetArrived(Receiver::DataPkt) && !m_stream.lineCounted() && !linkFlags.TimeoutFired
           && !stopped()) {
        link.packetArrived(Receiver::DataPkt) = false;
        link.awaitPacket(Receiver::DataPkt, stopped);
    }
    return link.packetArrived(Receiver::DataPkt) && m_stream.lineCounted();
}

bool GraphLoop::requestSwitch()
{
    SensorLink &link = m_session.link;
    SessionFlags &flags = m_session.flags;
    flags.SwitchPollMode = true;
    const auto done = qScopeGuard([&flags] { flags.SwitchPollMode = false; });
    TransactOptions options;
    options.extraStop = [&flags] { return !flags.GraphRunning; };
    link.transact(Receiver::CmdResponsePkt, "P", options);
    return link.packetArrived(Receiver::CmdResponsePkt);
}

void GraphLoop::finishRun()
{
    SessionFlags &flags = m_session.flags;
    SensorLink &link = m_session.link;
    // Normally already clear; after a port error the run is over all the same.
    flags.GraphRunning = false;
    flags.SwitchPollMode = false;
    // Closing ends the run too: no watchdog check for a window that is going.
    if (flags.ActivePage != Page::Terminal && !link.flags().CommsFailed && !flags.AutoSetupStop)
        link.startCheckTimer();
    m_page.BtnStartGraph()->setEnabled(true);
    m_history.clear();
}
