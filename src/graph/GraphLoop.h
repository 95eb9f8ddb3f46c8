// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkOwner.h"
#include "ReadingCsv.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>

class DataStream;
class GraphViews;
class GraphPage;
struct Session;

/// The graph run started by the Start button, an activity on the link of
/// its own: each pass asks for one data line with a bare carriage return,
/// shows it, waits 50 ms, then asks for the switch reading with "P" and
/// shows the switch state. Stop, hiding the page, or a user action that
/// needs the link ends the run at the end of its pass: the pass under way
/// still sends its requests and takes their replies, and shows nothing
/// more. Closing the window ends it at once, with nothing more sent.
class GraphLoop : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds SwitchDelay{50};
    /// After a run its page left, replies still on their way are let in
    /// before the next page's first command.
    static constexpr std::chrono::milliseconds HideSettle{250};

    GraphLoop(Session &session, GraphPage &page, GraphViews &views, DataStream &stream, QObject *parent = nullptr);

    /// Runs until asked to stop. However the run ends, a port error
    /// included, Start is given back and the watchdog restarted.
    QCoro::Task<> BtnStartGraphClick();
    /// Asks the running run to end at the end of its pass.
    void stop();
    /// The page went: the run ends and the link is held a little longer.
    void stopForHiddenPage();
    bool isRunning() const { return m_run != nullptr; }

private:
    /// One pass; false when the run must end.
    QCoro::Task<bool> pass(StopToken stop);
    void finishRun(bool cancelled);

    Session &m_session;
    GraphPage &m_page;
    GraphViews &m_views;
    DataStream &m_stream;
    ActivityPtr m_run;
    bool m_pageHidden = false;
    /// The switch output the run has shown so far.
    GraphReading::Switch m_switchShown = GraphReading::Switch::Unknown;
};
