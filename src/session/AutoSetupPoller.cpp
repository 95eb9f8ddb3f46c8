// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupPoller.h"

#include "AutoSetupBar.h"
#include "AutoSetupPage.h"
#include "AutoSetupRules.h"
#include "ColorValue.h"
#include "CommandReplies.h"
#include "ConnectionCheck.h"
#include "ImageBox.h"
#include "LinkOwner.h"
#include "SensorLink.h"
#include "SerialPort.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>

namespace {

MarkerState markerState(const QLabel *marker)
{
    return {!marker->isHidden(), marker->x()};
}

} // namespace

AutoSetupPoller::AutoSetupPoller(Session &session, AutoSetupPage &page)
    : m_session(session)
    , m_page(page)
{
}

QCoro::Task<> AutoSetupPoller::AutoSetupPoll()
{
    SessionModel &model = m_session.model;
    const ActivityScope activity = m_session.owner.begin(ActivityKind::LivePoll, QStringLiteral("Auto Setup poll"));
    if (!activity)
        co_return;
    const StopToken stop = activity.stop();
    m_session.check.stop();
    model.setCommandText(QStringLiteral("0"));

    const int span = model.sensor().PositionSpan();
    m_page.SimBar()->picture().fill(Qt::white);
    m_page.SimBar()->refresh();
    m_lastPosition = 0;
    m_lastBarX = 0;

    m_running = true;
    const auto stopped = qScopeGuard([this] { m_running = false; });
    while (model.isActive(Page::AutoSetup) && !stop.stopRequested()) {
        // Between two passes the user's actions have the link; the poll
        // goes on once they are done.
        if (!co_await activity.acquire())
            break;
        if (!model.isActive(Page::AutoSetup))
            break;
        updateProgramButton();
        bool newPosition = false;
        const bool sent = co_await poll(newPosition, stop);
        activity.release();
        if (stop.cancelled())
            co_return;
        if (!sent) {
            // Nothing could go out (a full output buffer): give way without
            // spinning, so the page can be left.
            co_await delayFor(IdlePass, stop);
            continue;
        }
        show(newPosition, span);
    }

    // Closing stops the loop: no watchdog check is started for a window
    // that is going away.
    if (stop.cancelled())
        co_return;
    if (!m_session.link.flags().CommsFailed)
        m_session.check.start();
    model.clearHistory();
}

QCoro::Task<bool> AutoSetupPoller::poll(bool &newPosition, StopToken stop)
{
    SensorLink &link = m_session.link;
    if (link.port().outBuffFree() < 1)
        co_return false;
    ExchangeRequest request;
    request.command = "D";
    request.receiver = Receiver::CmdResponsePkt;
    request.guard = TransactGuard::AtLeastOneFree;
    const ExchangeResult reply = co_await link.exchange(request, stop);
    if (reply.arrived())
        newPosition = CommandReplies(m_session.model).liveReading(reply.text());
    co_return true;
}

void AutoSetupPoller::show(bool newPosition, int span)
{
    SessionModel &model = m_session.model;
    SensorState &state = model.state();
    if (newPosition)
        state.Live.Position = AutoSetupBar::orientedPosition(state.Live.Position, state.Type.RotaryReversed);

    const qint32 position = state.Live.Position;
    const int x = AutoSetupBar::lineX(position, span, state.Type.IsRotary, m_page.SimBar()->picture().width());
    if (!AutoSetupBar::needsRedraw(x, m_lastBarX))
        return;
    drawLine(m_lastBarX, ColorValue::White);
    const Sensor &sensor = state.sensor();
    drawLine(x, AutoSetupBar::lineColour(position, sensor.ActivatorRangeMin(), sensor.ActivatorRangeMax()));
    m_page.SimBar()->refresh();
    m_lastPosition = position;
    m_lastBarX = x;
}

void AutoSetupPoller::updateProgramButton()
{
    // Read-only mode leaves the button as it is.
    if (!m_page.writeMode())
        return;
    const AutoSetupMarkers markers{markerState(m_page.MinSetPoint()), markerState(m_page.MaxSetPoint()),
                                   markerState(m_page.SwitchClosed()), markerState(m_page.SwitchOpen())};
    const bool enabled = AutoSetupRules::programEnabled(markers, m_session.model.state().Type.IsRotary);
    if (m_page.BtnProgram()->isEnabled() != enabled)
        m_page.BtnProgram()->setEnabled(enabled);
}

void AutoSetupPoller::drawLine(int x, int colour)
{
    // A three-pixel pen centred on x, from LineTop down to LineBottom.
    QPainter painter(&m_page.SimBar()->picture());
    painter.fillRect(x - PenWidth / 2, LineTop, PenWidth, LineBottom - LineTop, ColorValue::toQColor(colour));
}
