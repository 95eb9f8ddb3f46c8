// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupPoller.h"

#include "AutoSetupBar.h"
#include "AutoSetupPage.h"
#include "AutoSetupRules.h"
#include "ColorValue.h"
#include "CommandReplies.h"
#include "ImageBox.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "SerialPort.h"
#include "Session.h"
#include "SessionFlags.h"
#include "TerminalPage.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Keeps the Auto Setup page live by sending "D" in a loop and drawing each new position as a line
// on the bar. One pass refreshes the program button, polls, orients a fresh reading, turns it into
// a bar x and repaints if needed. The reply handler writes the position into the session state and
// counts it, so the loop learns of new data by comparing counts. The last drawn position and x are
// kept as a pair for the capture buttons.
MarkerState markerState(const QLabel *marker)
{
    // isHidden looks at the marker's own state, whereas isVisible would also be false while a
    // parent is hidden.
    return {!marker->isHidden(), marker->x()};
}

} // namespace

AutoSetupPoller::AutoSetupPoller(Session &session, AutoSetupPage &page, TerminalPage &terminal,
                                 const CommandReplies &replies)
    : m_session(session)
    , m_page(page)
    , m_terminal(terminal)
    , m_replies(replies)
{
}

void AutoSetupPoller::AutoSetupPoll()
{
    SensorLink &link = m_session.link;
    SessionFlags &flags = m_session.flags;
    link.stopCheckTimer();
    link.flags().WatchdogProbe = false;
    flags.CommandText = QStringLiteral("0");

    const int span = m_session.state.sensor().PositionSpan();
    QImage &bar = m_page.SimBar()->picture();
    bar.fill(Qt::white);
    m_page.SimBar()->refresh();
    m_lastPosition = 0;
    m_lastBarX = 0;

    m_running = true;
    const auto stopped = qScopeGuard([this] { m_running = false; });
    while (flags.ActivePage == Page::AutoSetup && !flags.AutoSetupStop) {
        updateProgramButton();
        // Taken before the poll, because a reply can arrive without carrying a position; only a
        // grown count proves a new one.
        const quint64 readingsBefore = m_replies.positionReadings();
        if (!poll()) {
            // Nothing could go out (a full output buffer, or programming is
            // writing): give way without spinning, so the page can be left.
            link.idle(IdlePassMs);
            continue;
        }
        SensorState &state = m_session.state;
        // The oriented value is written back to the shared state, so the conversion must run once
        // per reading and not on a value kept from an earlier pass.
        const bool newPosition = m_replies.positionReadings() != readingsBefore;
        if (newPosition)
            state.Live.Position = AutoSetupBar::orientedPosition(state.Live.Position, state.Type.RotaryReversed);

        const qint32 position = state.Live.Position;
        const int x = AutoSetupBar::lineX(position, span, state.Type.IsRotary, bar.width());
        // Skipping here also leaves the last position alone, so it stays the one that belongs to
        // the drawn line.
        if (!AutoSetupBar::needsRedraw(x, m_lastBarX))
            continue;
        // Erase before drawing: lines at 100 and 101 share columns 100 and 101, which a later
        // erase would wipe from the new line.
        drawLine(m_lastBarX, ColorValue::White);
        const Sensor &sensor = state.sensor();
        drawLine(x, AutoSetupBar::lineColour(position, sensor.ActivatorRangeMin(), sensor.ActivatorRangeMax()));
        m_page.SimBar()->refresh();
        m_lastPosition = position;
        m_lastBarX = x;
    }

    // Closing stops the loop: no watchdog check is started for a window
    // that is going away.
    if (!link.flags().CommsFailed && !flags.AutoSetupStop)
        link.startCheckTimer();
    m_terminal.MMresponse()->clear();
}

bool AutoSetupPoller::poll()
{
    SensorLink &link = m_session.link;
    // Cleared ahead of the early return, so an earlier reply cannot pass for this one.
    link.packetArrived(Receiver::CmdResponsePkt) = false;
    link.flags().TimeoutFired = false;
    if (m_session.flags.ProgrammingBusy || link.port().outBuffFree() < 1)
        return false;
    TransactOptions options;
    options.guard = TransactGuard::AtLeastOneFree;
    options.extraStop = [this] { return m_session.flags.HealthStop; };
    link.transact(Receiver::CmdResponsePkt, "D", options);
    return link.packetArrived(Receiver::CmdResponsePkt);
}

void AutoSetupPoller::updateProgramButton()
{
    // Read-only mode leaves the button as it is.
    if (!m_page.writeMode())
        return;
    const AutoSetupMarkers markers{markerState(m_page.MinSetPoint()), markerState(m_page.MaxSetPoint()),
                                   markerState(m_page.SwitchClosed()), markerState(m_page.SwitchOpen())};
    // Two switch points alone enable a linear sensor, but both set points with one switch point do
    // not.
    const bool enabled = AutoSetupRules::programEnabled(markers, m_session.state.Type.IsRotary);
    if (m_page.BtnProgram()->isEnabled() != enabled)
        m_page.BtnProgram()->setEnabled(enabled);
}

void AutoSetupPoller::drawLine(int x, int colour)
{
    // A three-pixel pen centred on x, from LineTop down to LineBottom.
    QPainter painter(&m_page.SimBar()->picture());
    // For x = 100 this fills columns 99 to 101 and rows 5 to 34; LineBottom itself is excluded.
    painter.fillRect(x - PenWidth / 2, LineTop, PenWidth, LineBottom - LineTop, ColorValue::toQColor(colour));
}
