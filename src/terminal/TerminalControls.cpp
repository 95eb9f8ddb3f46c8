// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalControls.h"

#include "ControlsDisabled.h"
#include "HandlerGuard.h"
#include "PromptService.h"
#include "SensorPoll.h"
#include "SensorSession.h"
#include "TerminalPage.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isRecallKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Escape;
}

} // namespace

TerminalControls::TerminalControls(SensorSession &session, TerminalPage &terminal, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_terminal(terminal)
{
    // Keys reach the handler before the entry sees them; Tab and the Alt
    // mnemonics are left to the window.
    m_terminal.EDCentry()->installEventFilter(this);

    const auto guarded = [this](QCoro::Task<> (TerminalControls::*handler)()) {
        return [this, handler] { runGuarded(m_session.prompts(), (this->*handler)()); };
    };
    connect(m_terminal.BtnPollSensor(), &QPushButton::clicked, this, guarded(&TerminalControls::BtnPollSensorClick));
    connect(m_terminal.BtnSwitchDebug(), &QPushButton::clicked, this,
            guarded(&TerminalControls::BtnSwitchDebugClick));
    connect(m_terminal.BtnPollDebug(), &QPushButton::clicked, this, guarded(&TerminalControls::BtnPollDebugClick));
    connect(m_terminal.BtnClrHist(), &QPushButton::clicked, this, guarded(&TerminalControls::BtnClrHistClick));
    connect(&m_session.model(), &SessionModel::terminalCommandRunningChanged, this,
            &TerminalControls::commandRunning);
}

bool TerminalControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_terminal.EDCentry() || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    runGuarded(m_session.prompts(), [this, key] { EDCentryKeyDown(key); });
    // Enter and the recall keys have been dealt with; every other key edits
    // the entry as usual.
    return isEnter(key) || isRecallKey(key);
}

void TerminalControls::EDCentryKeyDown(int key)
{
    m_session.owner().requestStop({ActivityKind::GraphRun});
    QLineEdit *entry = m_terminal.EDCentry();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        runGuarded(m_session.prompts(), sendEntry());
        break;
    case Qt::Key_Up:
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

QCoro::Task<> TerminalControls::sendEntry()
{
    const QString text = m_terminal.EDCentry()->text();
    m_recall.add(text);
    emit recallChanged(m_recall.commands());
    co_await m_session.terminal().sendEntry(text);
}

void TerminalControls::commandRunning(bool running)
{
    // Read-only mode entered meanwhile (a lost sensor) keeps the entry
    // disabled.
    if (!running)
        m_terminal.EDCentry()->clear();
    m_terminal.setCommandRunning(running);
    if (!running)
        m_terminal.EDCentry()->setFocus();
}

QCoro::Task<> TerminalControls::BtnPollSensorClick()
{
    const ControlsDisabled own{m_terminal.BtnPollSensor()};
    co_await SensorPoll(m_session.parts()).run();
}

QCoro::Task<> TerminalControls::BtnSwitchDebugClick()
{
    const ControlsDisabled own{m_terminal.BtnSwitchDebug()};
    co_await m_session.terminal().pollSwitch();
}

QCoro::Task<> TerminalControls::BtnPollDebugClick()
{
    const ControlsDisabled own{m_terminal.BtnPollDebug()};
    co_await m_session.terminal().pollDebug();
}

QCoro::Task<> TerminalControls::BtnClrHistClick()
{
    const ControlsDisabled own{m_terminal.BtnClrHist()};
    if (co_await m_session.prompts().message(ConfirmClearMessage, QStringLiteral("Warning"),
                                             PromptService::Buttons::OkCancel)
        == PromptService::Answer::Ok)
        m_session.model().clearHistory();
}
