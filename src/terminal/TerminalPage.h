// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TerminalHistory.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct Session;

/// The "Terminal" page (TabSheet5): the command entry, the poll buttons and
/// the command response history with its clear, log and export buttons. The
/// page lays the controls out and shows the history as its view options ask
/// (the check boxes beside the poll buttons).
class TerminalPage : public QWidget
{
    Q_OBJECT

public:
    /// Lines the history keeps; older ones scroll out of it. Nothing that
    /// runs for long may fill the memory through it, so it has a bound.
    static constexpr int HistoryLines = 10000;

    explicit TerminalPage(Session &session, QWidget *parent = nullptr);

    /// Lines the history keeps from now on (HistoryLines unless changed).
    void setHistoryLimit(int lines);
    /// The history's lines as they came, without timestamps or bytes.
    QStringList historyLines() const { return m_history.texts(); }

    TerminalHistory::View view() const { return m_view; }
    /// Ticks the check boxes and shows the history that way.
    void setView(TerminalHistory::View view);

    /// Only write mode lets commands be typed.
    void applyAccessMode(bool write);
    /// Whether the access mode lets commands be typed (the entry may be
    /// disabled for a while by a command in flight).
    bool isEntryAllowed() const { return m_entryAllowed; }
    /// A typed command is on its way: the entry takes no second one, whatever
    /// the access mode does meanwhile.
    void setCommandRunning(bool running);
    /// The advanced mode shows the debug poll.
    void setAdvancedMode(bool advanced);

    QGroupBox *commandGroup() const { return m_group; }
    QLineEdit *EDCentry() const { return m_edcEntry; }
    QPushButton *BtnPollSensor() const { return m_btnPollSensor; }
    QPushButton *BtnSwitchDebug() const { return m_btnSwitchDebug; }
    QPushButton *BtnPollDebug() const { return m_btnPollDebug; }
    /// The history memo, every line appended so far in it: lines go in once
    /// the event in hand is over, or at once when the memo is asked for.
    QPlainTextEdit *MMresponse() const
    {
        showAppended();
        return m_mmResponse;
    }
    QPushButton *BtnClrHist() const { return m_btnClrHist; }
    QPushButton *BtnLog() const { return m_btnLog; }
    QPushButton *BtnExcel() const { return m_btnExcel; }
    QCheckBox *ChkTimestamps() const { return m_chkTimestamps; }
    QCheckBox *ChkHexadecimal() const { return m_chkHexadecimal; }

signals:
    /// The user changed a view option.
    void viewChanged(TerminalHistory::View view);

private:
    void appendLine(const QString &text, const QByteArray &reply);
    void clearHistory();
    /// Puts the rows appended since into the memo and takes out the rows
    /// of lines the history let go.
    void showAppended() const;
    /// Draws the whole history again, as the view now asks.
    void redraw();
    void onViewBoxToggled();

    Session &m_session;

    QGroupBox *m_group = nullptr;
    QLineEdit *m_edcEntry = nullptr;
    QPushButton *m_btnPollSensor = nullptr;
    QPushButton *m_btnSwitchDebug = nullptr;
    QPushButton *m_btnPollDebug = nullptr;
    QPlainTextEdit *m_mmResponse = nullptr;
    QPushButton *m_btnClrHist = nullptr;
    QPushButton *m_btnLog = nullptr;
    QPushButton *m_btnExcel = nullptr;
    QCheckBox *m_chkTimestamps = nullptr;
    QCheckBox *m_chkHexadecimal = nullptr;
    TerminalHistory m_history{HistoryLines};
    TerminalHistory::View m_view;
    /// Rows not yet in the memo, and rows the memo is yet to let go.
    mutable QStringList m_unshownRows;
    mutable int m_unshownDrops = 0;
    mutable QTimer m_showAppended;
    bool m_entryAllowed = false;
    bool m_commandRunning = false;
};
