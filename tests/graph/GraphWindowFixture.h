// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "ConditionTrigger.h"
#include "GraphDisplay.h"
#include "GraphRun.h"
#include "LinkOwner.h"
#include "GraphPage.h"
#include "MainWindowFixture.h"
#include "RadioGroup.h"
#include "TEightCoilDisplay.h"
#include "TLinearDisplay.h"
#include "TerminalPage.h"
#include "Tpgraph.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

/// The real window on the in-process simulated sensor, showing the Graph
/// Display page, and a run driven from inside: actions run from the event
/// loop while the run waits, as the user's clicks do.
class GraphWindow : public MainWindowFixture
{
protected:
    /// Called from the event loop during the run, after the count-th reply
    /// of that receiver to the run's own requests (data lines and switch
    /// readings).
    using Action = std::function<void(Receiver receiver, int count)>;

    /// The window started on a sensor of typeCode, showing Graph Display,
    /// with received lines and prompts forgotten.
    void openGraph(const QByteArray &typeCode = "AAA", const std::function<void(SimConfig &)> &setup = {})
    {
        start(typeCode, 0, setup);
        showPage("TabSheet6");
        port().clearReceivedLines();
        window().prompts().clearHistory();
    }

    GraphPage &graph() { return window().graphPage(); }
    GraphRun &loop() { return window().session().graphRun(); }
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    /// The sensor answers each line after a reply latency, as a real one does.
    void answerAfter(int latencyMs)
    {
        port().setTiming(SimulatedPort::Timing::Paced);
        port().setReplyLatencyMs(latencyMs);
    }

    /// Whether the graph run holds the link: a reply delivered now is the
    /// answer to one of its requests.
    bool runHoldsLink()
    {
        const Activity *holder = window().owner().holder();
        return holder && holder->kind() == ActivityKind::GraphRun;
    }

    /// Clicks Start and returns when the run has ended. A run still going
    /// after limitMs is stopped and the test fails.
    void run(const Action &action, int limitMs = 15000)
    {
        QObject context;
        int data = 0;
        int switches = 0;
        QObject::connect(&window().link(), &SensorLink::packetReceived, &context,
                         [&, action](Receiver receiver, const QByteArray &) {
                             if (!runHoldsLink())
                                 return;
                             int count = 0;
                             if (receiver == Receiver::DataPkt) {
                                 m_dataReplyAtMs << port().nowMs();
                                 count = ++data;
                             } else if (receiver == Receiver::CmdResponsePkt) {
                                 m_switchReplyAtMs << port().nowMs();
                                 count = ++switches;
                             } else {
                                 return;
                             }
                             QTimer::singleShot(0, &context, [action, receiver, count] { action(receiver, count); });
                         });
        click(graph().BtnStartGraph());
        const bool ended = QTest::qWaitFor([this] { return !loop().isRunning(); }, limitMs);
        EXPECT_TRUE(ended) << "the run did not end";
        if (!ended) {
            loop().stop();
            // Already reported above; the wait only lets the stop settle.
            (void)QTest::qWaitFor([this] { return !loop().isRunning(); }, 5000);
        }
        // Replies still on their way arrive to no receiver, as they would
        // before a user's next click.
        QTest::qWait(50);
    }

    /// An action that clicks Stop after the given switch reading.
    Action stopAfterPass(int pass)
    {
        return [this, pass](Receiver receiver, int count) {
            if (receiver == Receiver::CmdResponsePkt && count == pass)
                click(graph().BtnStopGraph());
        };
    }
    static void noAction(Receiver, int) {}

    /// The lines the sensor received, a bare carriage return shown as "".
    QStringList lines() const { return linesReceived(); }

    /// The topmost row of the chart's picture holding a red pixel; -1 for none.
    static int topRedRow(const Tpgraph &chart)
    {
        const QImage &picture = chart.Picture();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == ColorValue::toRgb(ColorValue::Red))
                    return y;
            }
        }
        return -1;
    }

    QList<double> m_dataReplyAtMs;
    QList<double> m_switchReplyAtMs;
    ConditionTrigger m_trigger;
};
