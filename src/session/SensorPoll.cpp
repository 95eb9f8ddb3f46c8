// SPDX-License-Identifier: GPL-3.0-or-later
#include "SensorPoll.h"

#include "CommandReplies.h"
#include "LinkOwner.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"

// Polls the sensor once as a user action and shows the outcome through the session model. run()
// waits for the link, clears the old report, makes one exchange and passes on either the reply or
// the timeout line.
SensorPoll::SensorPoll(Session &session)
    : m_session(session)
{
}

QCoro::Task<> SensorPoll::run()
{
    SessionModel &model = m_session.model;
    const ActivityScope action = m_session.owner.begin(ActivityKind::UserAction, QStringLiteral("Poll Sensor"));
    if (!co_await action.acquire())
        co_return;
    model.setCommandText(QStringLiteral("0"));
    model.clearProductionReport();

    ExchangeRequest request;
    request.receiver = Receiver::CmdResponsePkt;
    const ExchangeResult reply = co_await m_session.link.exchange(request, action.stop());
    // A cancelled exchange leaves no timeout line, since it says nothing about the sensor.
    if (reply.cancelled())
        co_return;
    if (reply.arrived()) {
        CommandReplies(model).terminalReply(reply.text());
        co_return;
    }
    model.appendHistory(TimeoutMessage);
    model.logLine(TimeoutMessage);
}
