// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalPage.h"

#include "FormBuilder.h"
#include "Session.h"
#include "SessionModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TerminalPage::TerminalPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabSheet5"));

    m_group = FormBuilder::group(this, QStringLiteral("GrpCommandInterface"),
                                 QStringLiteral("Low Level Command Interface"));
    auto *column = new QVBoxLayout(m_group);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);

    auto *command = new QHBoxLayout;
    command->setSpacing(4);
    command->addWidget(FormBuilder::label(m_group, QStringLiteral("LaCommand"), QStringLiteral("Command")));
    m_edcEntry = new QLineEdit(m_group);
    m_edcEntry->setObjectName(QStringLiteral("EDCentry"));
    m_edcEntry->setFixedHeight(FormBuilder::RowHeight);
    command->addWidget(m_edcEntry, 1);
    column->addLayout(command);

    auto *polls = new QHBoxLayout;
    polls->setSpacing(4);
    m_btnPollSensor = FormBuilder::button(m_group, QStringLiteral("BtnPollSensor"), QStringLiteral("P&oll Sensor"));
    m_btnSwitchDebug = FormBuilder::button(m_group, QStringLiteral("BtnSwitchDebug"), QStringLiteral("Poll S&witch"));
    m_btnPollDebug = FormBuilder::button(m_group, QStringLiteral("BtnPollDebug"), QStringLiteral("&Debug"));
    polls->addWidget(m_btnPollSensor);
    polls->addWidget(m_btnSwitchDebug);
    polls->addWidget(m_btnPollDebug);
    polls->addStretch(1);
    column->addLayout(polls);

    column->addWidget(
        FormBuilder::label(m_group, QStringLiteral("LaHistory"), QStringLiteral("Command Response History")));
    m_mmResponse = new QPlainTextEdit(m_group);
    m_mmResponse->setObjectName(QStringLiteral("MMresponse"));
    m_mmResponse->setReadOnly(true);
    m_mmResponse->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_mmResponse->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mmResponse->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The live polls echo a written command at every reply for as long as
    // their page is shown; the oldest lines go, the log file keeps them all.
    m_mmResponse->setMaximumBlockCount(HistoryLines);
    column->addWidget(m_mmResponse, 1);

    auto *history = new QHBoxLayout;
    history->setSpacing(4);
    m_btnClrHist = FormBuilder::button(m_group, QStringLiteral("BtnClrHist"), QStringLiteral("Cle&ar History"));
    m_btnLog = FormBuilder::button(m_group, QStringLiteral("BtnLog"), QStringLiteral("&Logging"));
    m_btnExcel =
        FormBuilder::button(m_group, QStringLiteral("BtnExcel"), QStringLiteral("&Import data to MS Excel"));
    history->addWidget(m_btnClrHist);
    history->addWidget(m_btnLog);
    history->addStretch(1);
    history->addWidget(m_btnExcel);
    column->addLayout(history);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(m_group);

    // Write mode enables the entry; the advanced mode shows the debug poll.
    m_edcEntry->setEnabled(false);
    m_btnPollDebug->hide();

    // The history shows what the session says, and only that.
    connect(&m_session.model, &SessionModel::historyAppended, m_mmResponse, &QPlainTextEdit::appendPlainText);
    connect(&m_session.model, &SessionModel::terminalReplyAppended, m_mmResponse, &QPlainTextEdit::appendPlainText);
    connect(&m_session.model, &SessionModel::historyCleared, m_mmResponse, &QPlainTextEdit::clear);
}

void TerminalPage::applyAccessMode(bool write)
{
    m_entryAllowed = write;
    m_edcEntry->setEnabled(write && !m_commandRunning);
}

void TerminalPage::setCommandRunning(bool running)
{
    m_commandRunning = running;
    m_edcEntry->setEnabled(m_entryAllowed && !running);
}

void TerminalPage::setHistoryLimit(int lines)
{
    m_mmResponse->setMaximumBlockCount(lines);
}

void TerminalPage::setAdvancedMode(bool advanced)
{
    m_btnPollDebug->setVisible(advanced);
}
