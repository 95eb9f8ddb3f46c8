// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalCommands.h"

#include "CommandProtocol.h"
#include "CommandReplies.h"
#include "ConnectionCheck.h"
#include "Detection.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"

#include <QScopeGuard>

namespace {

// Runs typed terminal commands, the switch poll and the debug poll as coroutines on the session's
// link. The three public entry points each begin a user activity, wait until it is acquired, and
// hand its stop token down to every wait below them. A single typed character goes out as an
// exchange whose reply is awaited, while longer text is checked, written without a reply and
// followed by a new reading of the configuration. Results reach the page through the shared
// model's history and log, with a cancelled step ending quietly and a missing reply reported as a
// time-out.
const QString SensorNamePrefix = QStringLiteral("Piggy/");

} // namespace

TerminalCommands::TerminalCommands(Session &session, Detection &detection, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_detection(detection)
{
}

QCoro::Task<> TerminalCommands::sendEntry(QString text)
{
    SessionModel &model = m_session.model;
    model.setTerminalCommandRunning(true);
    // Ready for the next command however this one ends.
    const auto ready = qScopeGuard([&model] { model.setTerminalCommandRunning(false); });
    const ActivityScope action = m_session.owner.begin(ActivityKind::UserAction, QStringLiteral("Terminal command"));
    // When the activity is not acquired nothing is sent, and the guard above still clears the
    // running flag.
    if (!co_await action.acquire())
        co_return;
    co_await sendTyped(text, action.stop());
}

QCoro::Task<> TerminalCommands::sendTyped(QString text, StopToken stop)
{
    SessionModel &model = m_session.model;
    model.setCommandText(text);

    // The length alone picks the path: "P" is exchanged for a reply, while a text of two or more
    // characters, or an empty one, goes on to the format check.
    if (text.size() == 1) {
        writeLog(text);
        ExchangeRequest request;
        request.command = text.toLatin1();
        request.receiver = Receiver::CmdResponsePkt;
        const ExchangeResult reply = co_await m_session.link.exchange(request, stop);
        // Cancellation is tested before arrival, so that a stopped exchange is not reported as a
        // time-out.
        if (reply.cancelled())
            co_return;
        // The reply reading echoes the command, then shows and logs the reply.
        if (reply.arrived())
            CommandReplies(model).terminalReply(reply.text());
        else
            reportNoReply();
        co_return;
    }
    // Refused text is neither logged nor written; the user only sees the message.
    if (!CommandProtocol::isTerminalCommandSendable(text)) {
        co_await m_session.prompts.message(InvalidFormatMessage, QStringLiteral("Error"), PromptService::Buttons::Ok,
                                           stop);
        co_return;
    }
    // Logged ahead of the write, so the log holds the command even when the write fails.
    writeLog(text);
    co_await sendWrite(text, stop);
}

QCoro::Task<> TerminalCommands::sendWrite(QString text, StopToken stop)
{
    SensorLink &link = m_session.link;
    SessionModel &model = m_session.model;
    // No receiver is armed: whatever the sensor answers is dropped.
    const QByteArray line = text.toLatin1();
    const bool sent = co_await link.write(line, stop);
    // The settling time is waited only after a successful write. A failed write or a stopped wait
    // ends here, before the history line and the new reading.
    if (!sent || !co_await paceFor(WriteSettle, stop))
        co_return;

    // The new id is cut from the typed text itself: "Piggy/42" sets the id to "42". The command
    // then ends without a new reading of the configuration.
    if (text.startsWith(SensorNamePrefix)) {
        model.setSensorId(text.mid(SensorNamePrefix.size()));
        appendHistory(text);
        co_return;
    }

    // The result is looked at only after the stop check below, so a reading cut short by a stop
    // adds no time-out line.
    const bool read = co_await m_detection.InterrogateSensor(true, stop);
    if (stop.cancelled())
        co_return;
    // The terminal keeps the connection check off: it never probes between
    // typed commands.
    m_session.check.stop();
    // The command comes first in the history, followed by either the time-out line or the
    // configuration just read.
    appendHistory(text);
    if (!read) {
        appendHistory(TimeoutMessage);
        writeLog(TimeoutMessage);
        // Reported here; the next command starts afresh.
        link.clearFailure();
    } else {
        appendHistory(model.state().ConfigText);
        writeLog(model.state().ConfigText);
    }
}

QCoro::Task<> TerminalCommands::pollSwitch()
{
    const ActivityScope action = m_session.owner.begin(ActivityKind::UserAction, QStringLiteral("Poll Switch"));
    if (!co_await action.acquire())
        co_return;
    const StopToken stop = action.stop();
    m_session.model.setCommandText(QStringLiteral("0"));

    ExchangeRequest request;
    request.command = "P";
    request.receiver = Receiver::CmdResponsePkt;
    const ExchangeResult reply = co_await m_session.link.exchange(request, stop);
    if (reply.cancelled())
        co_return;
    if (reply.arrived())
        CommandReplies(m_session.model).switchReading(reply.text());
    else
        reportNoReply();
    // The activity is still held during this pause, after a reply as well as after a time-out.
    co_await paceFor(SwitchPollSettle, stop);
}

// Both output references must outlive the suspended coroutine; pollDebug keeps them as locals and
// awaits each call. False means cancelled only: a time-out is reported and returns true, so the
// next poll still goes out.
QCoro::Task<bool> TerminalCommands::debugExchange(QByteArray command, QString &collected, QByteArray &received,
                                                  StopToken stop)
{
    ExchangeRequest request;
    request.command = command;
    request.receiver = Receiver::CmdResponsePkt;
    const ExchangeResult reply = co_await m_session.link.exchange(request, stop);
    if (reply.cancelled())
        co_return false;
    if (reply.arrived()) {
        // Each reply brings its own trailing comma: readings a, b and c give "a,b,c,", and if the
        // second stays away the line is "a,c,".
        collected += CommandReplies(m_session.model).debugReply(reply.text()) + QLatin1Char(',');
        received += reply.reply;
    }
    else
        reportNoReply();
    co_return true;
}

QCoro::Task<> TerminalCommands::pollDebug()
{
    const ActivityScope action = m_session.owner.begin(ActivityKind::UserAction, QStringLiteral("Debug poll"));
    if (!co_await action.acquire())
        co_return;
    const StopToken stop = action.stop();
    SessionModel &model = m_session.model;
    model.setCommandText(QStringLiteral("0"));

    // The three replies are collected into one history line: the reading,
    // the bare carriage return's and the switch's, each as received.
    QString collected;
    QByteArray received;
    model.clearProductionReport();
    if (!co_await debugExchange("D", collected, received, stop))
        co_return;
    model.clearProductionReport();
    if (!co_await debugExchange({}, collected, received, stop))
        co_return;
    if (!co_await debugExchange("P", collected, received, stop))
        co_return;
    // Reached only when none of the three exchanges was cancelled; after a cancellation the
    // replies collected so far are dropped with the locals.
    appendHistory(collected, received);
}

void TerminalCommands::appendHistory(const QString &line, const QByteArray &reply)
{
    m_session.model.appendHistory(line, reply);
}

void TerminalCommands::writeLog(const QString &text)
{
    m_session.model.logLine(text);
}

void TerminalCommands::reportNoReply()
{
    appendHistory(TimeoutMessage);
    writeLog(TimeoutMessage);
}
