// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalCommands.h"

#include "CommandProtocol.h"
#include "CommandReplies.h"
#include "ConnectionCheck.h"
#include "ControlsDisabled.h"
#include "Detection.h"
#include "HandlerGuard.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorPoll.h"
#include "Session.h"
#include "SessionModel.h"
#include "TerminalPage.h"
#include "Waits.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Carries out what the user does on the terminal page: keys in the command entry and clicks on its
// buttons. Typed commands, the switch poll and the debug poll begin an activity with the session's
// owner, go on only once it is acquired, and pass its stop token to their waits. One typed
// character is exchanged for a reply, while longer text is written and the sensor then read back.
// Results reach the session model as history and log lines.
const QString SensorNamePrefix = QStringLiteral("Piggy/");

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isRecallKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Escape;
}

} // namespace

TerminalCommands::TerminalCommands(Session &session, Detection &detection, TerminalPage &terminal, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_detection(detection)
    , m_terminal(terminal)
{
    // Keys reach the handler before the entry sees them; Tab and the Alt
    // mnemonics are left to the window.
    m_terminal.EDCentry()->installEventFilter(this);

    // Wraps a member coroutine as a click slot: each click starts the handler and gives its task
    // to the guard together with the prompts.
    const auto guarded = [this](QCoro::Task<> (TerminalCommands::*handler)()) {
        return [this, handler] { runGuarded(m_session.prompts, (this->*handler)()); };
    };
    connect(m_terminal.BtnPollSensor(), &QPushButton::clicked, this, guarded(&TerminalCommands::BtnPollSensorClick));
    connect(m_terminal.BtnSwitchDebug(), &QPushButton::clicked, this,
            guarded(&TerminalCommands::BtnSwitchDebugClick));
    connect(m_terminal.BtnPollDebug(), &QPushButton::clicked, this, guarded(&TerminalCommands::BtnPollDebugClick));
    connect(m_terminal.BtnClrHist(), &QPushButton::clicked, this, guarded(&TerminalCommands::BtnClrHistClick));
}

bool TerminalCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_terminal.EDCentry() || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    runGuarded(m_session.prompts, [this, key] { EDCentryKeyDown(key); });
    // Enter and the recall keys have been dealt with; every other key edits
    // the entry as usual.
    return isEnter(key) || isRecallKey(key);
}

void TerminalCommands::EDCentryKeyDown(int key)
{
    // Runs for every key press in the entry, plain typing included, before the key itself is
    // looked at.
    m_session.owner.requestStop({ActivityKind::GraphRun});
    QLineEdit *entry = m_terminal.EDCentry();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // This handler returns void and cannot await the task, so the guard takes it over.
        runGuarded(m_session.prompts, sendEntry());
        break;
    case Qt::Key_Up:
        // At the oldest command there is no result, and the entry keeps its text.
        if (const std::optional<QString> older = m_recall.up(entry->text()))
            entry->setText(*older);
        break;
    case Qt::Key_Down:
        if (const std::optional<QString> newer = m_recall.down())
            entry->setText(*newer);
        break;
    case Qt::Key_Escape:
        entry->clear();
        m_recall.reset();
        break;
    default:
        break;
    }
}

QCoro::Task<> TerminalCommands::sendEntry()
{
    QLineEdit *entry = m_terminal.EDCentry();
    const QString text = entry->text();
    m_recall.add(text);
    emit recallChanged(m_recall.commands());
    m_terminal.setCommandRunning(true);
    // Ready for the next command however this one ends. Read-only mode
    // entered meanwhile (a lost sensor) keeps the entry disabled.
    const auto ready = qScopeGuard([terminal = QPointer<TerminalPage>(&m_terminal)] {
        if (!terminal)
            return;
        terminal->EDCentry()->clear();
        terminal->setCommandRunning(false);
        terminal->EDCentry()->setFocus();
    });
    const ActivityScope action = m_session.owner.begin(ActivityKind::UserAction, QStringLiteral("Terminal command"));
    if (!co_await action.acquire())
        co_return;
    co_await sendTyped(text, action.stop());
}

// Takes the text by value so that it stays alive in the coroutine frame across the waits. A single
// character skips the format check and expects a reply; anything else must pass the check and goes
// to sendWrite.
QCoro::Task<> TerminalCommands::sendTyped(QString text, StopToken stop)
{
    SessionModel &model = m_session.model;
    model.setCommandText(text);

    if (text.size() == 1) {
        writeLog(text);
        ExchangeRequest request;
        request.command = text.toLatin1();
        request.receiver = Receiver::CmdResponsePkt;
        const ExchangeResult reply = co_await m_session.link.exchange(request, stop);
        // Tested before arrived(), so a cancelled exchange is not reported as a timeout.
        if (reply.cancelled())
            co_return;
        // The reply reading echoes the command, then shows and logs the reply.
        if (reply.arrived())
            CommandReplies(model).terminalReply(reply.text());
        else
            reportNoReply();
        co_return;
    }
    // Refused text is neither logged nor sent, though the model already shows it as the command.
    if (!CommandProtocol::isTerminalCommandSendable(text)) {
        co_await m_session.prompts.message(InvalidFormatMessage, QStringLiteral("Error"), PromptService::Buttons::Ok,
                                           stop);
        co_return;
    }
    writeLog(text);
    co_await sendWrite(text, stop);
}

// Sends the text without waiting for an answer, lets the sensor settle, then finds out the result
// by reading the sensor again. A naming command is the exception and is not read back.
QCoro::Task<> TerminalCommands::sendWrite(QString text, StopToken stop)
{
    SensorLink &link = m_session.link;
    SessionModel &model = m_session.model;
    // No receiver is armed: whatever the sensor answers is dropped.
    link.send(text.toLatin1());
    link.sendTerminator();
    // Cancelled here, the command has been sent and logged but does not appear in the history.
    if (!co_await paceFor(WriteSettle, stop))
        co_return;

    // The identification comes from the typed text: "Piggy/Rig 7" sets SensorId to "Rig 7". The
    // prefix match is case-sensitive.
    if (text.startsWith(SensorNamePrefix)) {
        model.state().Identity.SensorId = text.mid(SensorNamePrefix.size());
        appendHistory(text);
        co_return;
    }

    // The stop token is checked before the result is used, so a cancelled read adds no timeout
    // line.
    const bool read = co_await m_detection.InterrogateSensor(true, stop);
    if (stop.cancelled())
        co_return;
    // The terminal keeps the connection check off: it never probes between
    // typed commands.
    m_session.check.stop();
    // The history gets the command first, then either the configuration just read or the timeout
    // message.
    appendHistory(text);
    if (!read) {
        appendHistory(TimeoutMessage);
        writeLog(TimeoutMessage);
        // Reported here; the next command starts afresh.
        link.flags().CommsFailed = false;
    } else {
        appendHistory(model.state().ConfigText);
        writeLog(model.state().ConfigText);
    }
}

QCoro::Task<> TerminalCommands::BtnPollSensorClick()
{
    // This object lives in the coroutine frame, so it holds across every wait until the handler
    // ends, however it ends.
    const ControlsDisabled own{m_terminal.BtnPollSensor()};
    co_await SensorPoll(m_session).run();
}

QCoro::Task<> TerminalCommands::BtnSwitchDebugClick()
{
    const ControlsDisabled own{m_terminal.BtnSwitchDebug()};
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
    // Waited out after a timeout as well as after a reply; the activity is held until it ends.
    co_await paceFor(SwitchPollSettle, stop);
}

// Runs one step of the debug poll and adds its reply to the caller's two buffers, which stay valid
// because the caller awaits this task. The result is false only when cancelled. A missing reply is
// reported and still gives true, so the poll goes on to its next step.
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
        // Each reply brings its own trailing comma: texts a, b and c collect as "a,b,c,", and with
        // the second missing as "a,c,".
        collected += CommandReplies(m_session.model).debugReply(reply.text()) + QLatin1Char(',');
        received += reply.reply;
    }
    else
        reportNoReply();
    co_return true;
}

QCoro::Task<> TerminalCommands::BtnPollDebugClick()
{
    const ControlsDisabled own{m_terminal.BtnPollDebug()};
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
    // Cancelling at any of the three steps drops what was collected so far; no history line is
    // written.
    if (!co_await debugExchange("D", collected, received, stop))
        co_return;
    model.clearProductionReport();
    if (!co_await debugExchange({}, collected, received, stop))
        co_return;
    if (!co_await debugExchange("P", collected, received, stop))
        co_return;
    // Timeout messages were appended as they happened, so they stand above this line. If no reply
    // arrived at all, the line is empty.
    appendHistory(collected, received);
}

QCoro::Task<> TerminalCommands::BtnClrHistClick()
{
    // No activity is begun, since nothing is sent to the sensor. Any answer but Ok leaves the
    // history as it is.
    const ControlsDisabled own{m_terminal.BtnClrHist()};
    if (co_await m_session.prompts.message(ConfirmClearMessage, QStringLiteral("Warning"),
                                           PromptService::Buttons::OkCancel)
        == PromptService::Answer::Ok)
        m_session.model.clearHistory();
}

void TerminalCommands::appendHistory(const QString &line, const QByteArray &reply)
{
    m_session.model.appendHistory(line, reply);
}

void TerminalCommands::writeLog(const QString &text)
{
    m_session.model.logLine(text);
}

// Shared by the exchanges that expect a reply, so a timeout reads the same in the history and in
// the log.
void TerminalCommands::reportNoReply()
{
    appendHistory(TimeoutMessage);
    writeLog(TimeoutMessage);
}
