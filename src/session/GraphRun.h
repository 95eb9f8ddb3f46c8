// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataStream.h"
#include "Exchange.h"
#include "LinkOwner.h"
#include "ReadingCsv.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>

struct Session;

/// The graph run, an activity on the link of its own: each pass asks for
/// one data line with a bare carriage return, publishes it, waits 50 ms,
/// then asks for the switch reading with "P" and publishes the switch state
/// it selects. Stop, the page going, or a user action that needs the link
/// ends the run at the end of its pass: the pass under way still sends its
/// requests and takes their replies, and publishes nothing more. Closing
/// ends it at once, with nothing more sent. What it reads goes to the model
/// alone; the page draws from the model's signals.
class GraphRun : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds SwitchDelay{50};
    /// After a run its page left, replies still on their way are let in
    /// before the next page's first command.
    static constexpr std::chrono::milliseconds HideSettle{250};

    explicit GraphRun(Session &session, QObject *parent = nullptr);

    /// Runs until asked to stop. However the run ends, a port error
    /// included, the model says so and the watchdog is restarted.
    QCoro::Task<> BtnStartGraphClick();
    /// Asks the running run to end at the end of its pass.
    void stop();
    /// The page went: the run ends and the link is held a little longer.
    void stopForHiddenPage();
    bool isRunning() const { return m_run != nullptr; }

    DataStream &dataStream() { return m_stream; }

private:
    /// One pass; false when the run must end.
    QCoro::Task<bool> pass(StopToken stop);
    /// The data line's exchange; read holds the line when one counted.
    QCoro::Task<ExchangeResult> requestDataLine(StopToken stop, std::optional<DataLine> &read);
    void publishSwitchState();
    void finishRun(bool cancelled);

    Session &m_session;
    DataStream m_stream;
    ActivityPtr m_run;
    bool m_pageHidden = false;
    /// The switch output the run has shown so far.
    GraphReading::Switch m_switchShown = GraphReading::Switch::Unknown;
};
