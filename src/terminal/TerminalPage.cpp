// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalPage.h"

#include "FormBuilder.h"
#include "Session.h"
#include "SessionModel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTime>
#include <QVBoxLayout>

#include <utility>

// Lays out the terminal's controls and keeps the history memo in step with the lines the session
// model announces. appendLine stores each text in m_history and queues its rows; a zero timer, or
// a call of MMresponse(), has showAppended move the queue into the memo. Rows are counted under
// the current view, so a change of view or limit rebuilds the memo from m_history and throws the
// queue away. Whether the entry is enabled depends on two flags, the access mode and a command in
// flight, and is worked out again when either is set.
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
    // How the history is shown; the row has room beside the polls.
    m_chkTimestamps = new QCheckBox(QStringLiteral("&Timestamps"), m_group);
    m_chkTimestamps->setObjectName(QStringLiteral("ChkTimestamps"));
    m_chkTimestamps->setToolTip(QStringLiteral("Show the time each line came, to the millisecond"));
    m_chkHexadecimal = new QCheckBox(QStringLiteral("Hex &bytes"), m_group);
    m_chkHexadecimal->setObjectName(QStringLiteral("ChkHexadecimal"));
    m_chkHexadecimal->setToolTip(
        QStringLiteral("Show each reply's bytes in hexadecimal too, control characters named"));
    polls->addWidget(m_chkTimestamps);
    polls->addWidget(m_chkHexadecimal);
    column->addLayout(polls);

    column->addWidget(
        FormBuilder::label(m_group, QStringLiteral("LaHistory"), QStringLiteral("Command Response History")));
    m_mmResponse = new QPlainTextEdit(m_group);
    m_mmResponse->setObjectName(QStringLiteral("MMresponse"));
    m_mmResponse->setReadOnly(true);
    m_mmResponse->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_mmResponse->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mmResponse->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
    // An explicit hide() still holds when the page itself is shown, until setAdvancedMode() asks
    // for the button.
    m_btnPollDebug->hide();

    // A timer due at once, seen on the event loop's way back: no wake-up.
    m_showAppended.setSingleShot(true);
    m_showAppended.setInterval(0);
    connect(&m_showAppended, &QTimer::timeout, this, &TerminalPage::showAppended);
    // The history shows what the session says, and only that.
    connect(&m_session.model, &SessionModel::historyAppended, this, &TerminalPage::appendLine);
    connect(&m_session.model, &SessionModel::terminalReplyAppended, this, &TerminalPage::appendLine);
    connect(&m_session.model, &SessionModel::historyCleared, this, &TerminalPage::clearHistory);
    connect(m_chkTimestamps, &QCheckBox::toggled, this, &TerminalPage::onViewBoxToggled);
    connect(m_chkHexadecimal, &QCheckBox::toggled, this, &TerminalPage::onViewBoxToggled);
}

void TerminalPage::appendLine(const QString &text, const QByteArray &reply)
{
    // One text can become several lines and rows: "a\nb" with reply bytes and the hexadecimal view
    // on adds 2 lines and queues 3 rows, as the bytes belong to the last line. The new lines are
    // rendered before trim(), so even a line dropped at once is both queued and counted among the
    // drops.
    const qsizetype added = m_history.append(text, reply, QTime::currentTime());
    const auto &lines = m_history.lines();
    for (auto line = lines.end() - added; line != lines.end(); ++line)
        m_unshownRows << TerminalHistory::render(*line, m_view);
    // The live polls echo a written command at every reply for as long as
    // their page is shown; the oldest lines go, the log file keeps them all.
    for (const TerminalHistory::Line &line : m_history.trim())
        m_unshownDrops += TerminalHistory::rowCount(line, m_view);
    // Into the memo once the event in hand is over: a loop that empties
    // the history after every pass (the graph run) then costs the memo
    // nothing, and lines that come together are laid out together.
    if (!m_showAppended.isActive())
        m_showAppended.start();
}

void TerminalPage::showAppended() const
{
    // MMresponse() may get here before the timer fires; stopping it spares a second, empty run.
    m_showAppended.stop();
    if (!m_unshownRows.isEmpty())
        m_mmResponse->appendPlainText(std::exchange(m_unshownRows, {}).join(QLatin1Char('\n')));
    // The drops come after the append because they can include rows just added. With a limit of 3
    // plain lines, 3 in the memo and 5 new ones, 5 rows are to go: the memo grows to 8 and keeps
    // the last 3.
    const int dropRows = std::exchange(m_unshownDrops, 0);
    if (dropRows == 0)
        return;
    QTextDocument *document = m_mmResponse->document();
    if (dropRows >= document->blockCount()) {
        m_mmResponse->clear();
        return;
    }
    // The selection runs from the start of the first block to the start of the first one kept, so
    // the line breaks go too and no empty row stays on top.
    QTextCursor cursor(document->firstBlock());
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, dropRows);
    cursor.removeSelectedText();
}

void TerminalPage::clearHistory()
{
    // Queued rows and drops go with the lines: left behind, they would show cleared text or take
    // out rows that come later.
    m_history.clear();
    m_unshownRows.clear();
    m_unshownDrops = 0;
    m_showAppended.stop();
    if (!m_mmResponse->document()->isEmpty())
        m_mmResponse->clear();
}

void TerminalPage::redraw()
{
    // The queued rows are already in m_history and the dropped lines no longer are, so applying
    // the queue after a full redraw would show rows twice or remove too many.
    m_unshownRows.clear();
    m_unshownDrops = 0;
    m_showAppended.stop();
    QStringList rows;
    for (const TerminalHistory::Line &line : m_history.lines())
        rows << TerminalHistory::render(line, m_view);
    m_mmResponse->setPlainText(rows.join(QLatin1Char('\n')));
    // The newest lines in sight, as after an append.
    m_mmResponse->verticalScrollBar()->setValue(m_mmResponse->verticalScrollBar()->maximum());
}

void TerminalPage::setView(TerminalHistory::View view)
{
    // Without the blockers, a setChecked() that changes a box would run onViewBoxToggled(), which
    // overwrites m_view before the comparison below and emits viewChanged as if the user had
    // clicked.
    const QSignalBlocker timestamps(m_chkTimestamps);
    const QSignalBlocker hexadecimal(m_chkHexadecimal);
    m_chkTimestamps->setChecked(view.timestamps);
    m_chkHexadecimal->setChecked(view.hexadecimal);
    if (view == m_view)
        return;
    m_view = view;
    redraw();
}

void TerminalPage::onViewBoxToggled()
{
    m_view = TerminalHistory::View{m_chkTimestamps->isChecked(), m_chkHexadecimal->isChecked()};
    redraw();
    emit viewChanged(m_view);
}

void TerminalPage::applyAccessMode(bool write)
{
    m_entryAllowed = write;
    // Write mode granted during a command leaves the entry disabled; setCommandRunning(false) then
    // enables it from m_entryAllowed.
    m_edcEntry->setEnabled(write && !m_commandRunning);
}

void TerminalPage::setCommandRunning(bool running)
{
    m_commandRunning = running;
    m_edcEntry->setEnabled(m_entryAllowed && !running);
}

void TerminalPage::setHistoryLimit(int lines)
{
    m_history.setLimit(lines);
    // setLimit() drops nothing by itself. The lines trim() returns need no counting here, since
    // redraw() builds the memo anew.
    m_history.trim();
    redraw();
}

void TerminalPage::setAdvancedMode(bool advanced)
{
    m_btnPollDebug->setVisible(advanced);
}
