// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupPoller.h"

#include "CommandReplies.h"
#include "ConnectionCheck.h"
#include "LinkOwner.h"
#include "SensorLink.h"
#include "SerialPort.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"

#include <QScopeGuard>

AutoSetupPoller::AutoSetupPoller(Session &session)
    : m_session(session)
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
    model.beginLivePoll(Page::AutoSetup);

    m_running = true;
    const auto stopped = qScopeGuard([this] { m_running = false; });
    while (model.isActive(Page::AutoSetup) && !stop.stopRequested()) {
        // Between two passes the user's actions have the link; the poll
        // goes on once they are done.
        if (!co_await activity.acquire())
            break;
        if (!model.isActive(Page::AutoSetup))
            break;
        model.beginLivePass(Page::AutoSetup);
        LivePass pass;
        pass.page = Page::AutoSetup;
        pass.sent = co_await poll(pass.newPosition, stop);
        activity.release();
        if (stop.cancelled())
            co_return;
        if (!pass.sent) {
            // Nothing could go out (a full output buffer): give way without
            // spinning, so the page can be left.
            co_await delayFor(IdlePass, stop);
            continue;
        }
        model.endLivePass(pass);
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
        newPosition = CommandReplies(m_session.model).liveReading(reply.text(), CommandReplies::Orientation::AutoSetup);
    co_return true;
}
