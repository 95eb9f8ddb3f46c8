// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class DataStream;
class GraphViews;
class GraphPage;
class QPlainTextEdit;
struct Session;

/// The graph run started by the Start button. It runs inside the click and
/// owns the link while it runs: each pass asks for one data line with a bare
/// carriage return, shows it, waits 50 ms, then asks for the switch reading
/// with "P" and shows the switch state. Every other handler of the window
/// runs inside its waits; clearing GraphRunning ends the waits at once and
/// the run at the end of its pass.
class GraphLoop : public QObject
{
    Q_OBJECT

public:
    static constexpr int SwitchDelayMs = 50;

    GraphLoop(Session &session, GraphPage &page, GraphViews &views, DataStream &stream,
              QPlainTextEdit &history, QObject *parent = nullptr);

    /// Runs until GraphRunning is cleared. However the run ends, a port
    /// error included, Start is given back and the watchdog restarted.
    void BtnStartGraphClick();

private:
    void pass();
    /// True when a data line that counts arrived.
    bool requestData();
    /// True when the switch reading arrived.
    bool requestSwitch();
    void finishRun();

    Session &m_session;
    GraphPage &m_page;
    GraphViews &m_views;
    DataStream &m_stream;
    QPlainTextEdit &m_history;
};
