// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalCommands.h"

#include "CommandProtocol.h"
#include "ControlsDisabled.h"
#include "HandlerGuard.h"
#include "ProductionPage.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorReader.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionFlags.h"
#include "TerminalLog.h"
#include "TerminalPage.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

const QString SensorNamePrefix = QStringLiteral("Piggy/");

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TerminalCommands::TerminalCommands(Session &session, SensorReader &reader, TerminalPage &terminal,
                                   ProductionPage &production, TerminalLog &log, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_reader(reader)
    , m_terminal(terminal)
    , m_production(production)
    , m_log(log)
{
    // Keys reach the handler before the entry sees them; Tab and the Alt
    // mnemonics are left to the window.
    m_terminal.EDCentry()->installEventFilter(this);

    const auto guarded = [this](void (TerminalCommands::*handler)()) {
        return [this, handler] { runGuarded(m_session.prompts, [this, handler] { (this->*handler)(); }); };
    };
    connect(m_terminal.BtnPollSensor(), &QPushButton::clicked, this, guarded(&TerminalCommands::BtnPollSensorClick));
    connect(m_production.BtnTestCal(), &QPushButton::clicked, this, guarded(&TerminalCommands::BtnPollSensorClick));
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
    // Enter has been dealt with; every other key edits the entry as usual.
    return isEnter(key);
}

void TerminalCommands::EDCentryKeyDown(int key)
{
    m_session.flags.GraphRunning = false;
    if (!isEnter(key))
        return;

    QLineEdit *entry = m_terminal.EDCentry();
    entry->setEnabled(false);
    // Ready for the next command however this one ends. Read-only mode
    // entered meanwhile (a lost sensor) keeps the entry disabled.
    const auto ready = qScopeGuard([this, entry] {
        entry->clear();
        entry->setEnabled(m_terminal.isEntryAllowed());
        entry->setFocus();
    });
    sendTyped(entry->text());
}

void TerminalCommands::sendTyped(const QString &text)
{
    SensorLink &link = m_session.link;
    m_session.flags.CommandText = text;

    if (text.size() == 1) {
        writeLog(text);
        // The reply handler echoes the command, then shows and logs the reply.
        link.transact(Receiver::CmdResponsePkt, text.toLatin1());
        reportIfNoReply();
        return;
    }
    if (!CommandProtocol::isTerminalCommandSendable(text)) {
        m_session.prompts.messageNow(InvalidFormatMessage, QStringLiteral("Error"));
        return;
    }
    writeLog(text);
    sendWrite(text);
}

void TerminalCommands::sendWrite(const QString &text)
{
    SensorLink &link = m_session.link;
    // No receiver is enabled: whatever the sensor answers is dropped.
    link.send(text.toLatin1());
    link.sendTerminator();
    link.delay(WriteSettleMs);

    if (text.startsWith(SensorNamePrefix)) {
        m_session.state.Identity.SensorId = text.mid(SensorNamePrefix.size());
        appendHistory(text);
        return;
    }

    m_reader.reread(true);
    appendHistory(text);
    LinkFlags &linkFlags = link.flags();
    if (linkFlags.CommsFailed) {
        appendHistory(TimeoutMessage);
        writeLog(TimeoutMessage);
        // Reported here; the next command starts afresh.
        linkFlags.CommsFailed = false;
    } else {
        appendHistory(m_session.state.ConfigText);
        writeLog(m_session.state.ConfigText);
    }
}

void TerminalCommands::BtnPollSensorClick()
{
    m_session.flags.CommandText = QStringLiteral("0");
    m_session.flags.GraphRunning = false;
    // The Production page's "Test" runs this too; neither starts a second poll.
    const ControlsDisabled own{m_terminal.BtnPollSensor(), m_production.BtnTestCal()};

    m_production.REcalData()->clear();
    m_session.link.transact(Receiver::CmdResponsePkt, {});
    reportIfNoReply();
}

void TerminalCommands::BtnSwitchDebugClick()
{
    SensorLink &link = m_session.link;
    m_session.flags.CommandText = QStringLiteral("0");
    m_session.flags.GraphRunning = false;
    const ControlsDisabled own{m_terminal.BtnSwitchDebug()};

    {
        bool &switchPoll = m_session.flags.SwitchPollMode;
        switchPoll = true;
        const auto done = qScopeGuard([&switchPoll] { switchPoll = false; });
        link.transact(Receiver::CmdResponsePkt, "P");
    }
    reportIfNoReply();
    link.delay(SwitchPollSettleMs);
}

void TerminalCommands::BtnPollDebugClick()
{
    SensorLink &link = m_session.link;
    SessionFlags &flags = m_session.flags;
    flags.CommandText = QStringLiteral("0");
    flags.DebugText.clear();
    flags.GraphRunning = false;
    // While the button is disabled the reply handler collects every reply
    // into DebugText instead of showing it.
    const ControlsDisabled own{m_terminal.BtnPollDebug()};

    m_production.REcalData()->clear();
    link.transact(Receiver::CmdResponsePkt, "D");
    reportIfNoReply();

    m_production.REcalData()->clear();
    link.transact(Receiver::CmdResponsePkt, {});
    reportIfNoReply();

    {
        flags.SwitchPollMode = true;
        const auto done = qScopeGuard([&flags] { flags.SwitchPollMode = false; });
        link.transact(Receiver::CmdResponsePkt, "P");
    }
    reportIfNoReply();

    appendHistory(flags.DebugText);
}

void TerminalCommands::BtnClrHistClick()
{
    const ControlsDisabled own{m_terminal.BtnClrHist()};
    if (m_session.prompts.messageNow(ConfirmClearMessage, QStringLiteral("Warning"), PromptService::Buttons::OkCancel)
        == PromptService::Answer::Ok)
        m_terminal.MMresponse()->clear();
}

void TerminalCommands::appendHistory(const QString &line)
{
    m_terminal.MMresponse()->appendPlainText(line);
}

void TerminalCommands::writeLog(const QString &text)
{
    if (m_session.flags.Logging)
        m_log.write(text);
}

void TerminalCommands::reportIfNoReply()
{
    if (m_session.link.packetArrived(Receiver::CmdResponsePkt))
        return;
    appendHistory(TimeoutMessage);
    writeLog(TimeoutMessage);
}
