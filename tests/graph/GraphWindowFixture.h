// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "GraphDisplay.h"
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
    /// Called from the event loop inside the run, after the handlers of the
    /// count-th packet of that receiver (data lines and switch readings).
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
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    /// Clicks Start and returns when the run has ended. A run still going
    /// after limitMs is stopped and the test fails.
    void run(const Action &action, int limitMs = 15000)
    {
        QObject context;
        int data = 0;
        int switches = 0;
        QObject::connect(&window().link(), &SensorLink::packetReceived, &context,
                         [&, action](Receiver receiver, const QByteArray &) {
                             int count = 0;
                             if (receiver == Receiver::DataPkt && !window().link().flags().WatchdogProbe) {
                                 m_dataReplyAtMs << port().nowMs();
                                 count = ++data;
                             } else if (receiver == Receiver::CmdResponsePkt && window().flags().SwitchPollMode) {
                                 count = ++switches;
                             } else {
                                 return;
                             }
                             QTimer::singleShot(0, &context, [action, receiver, count] { action(receiver, count); });
                         });
        bool overran = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &context, [&] {
            overran = true;
            window().flags().GraphRunning = false;
        });
        limit.start(limitMs);
        click(graph().BtnStartGraph());
        EXPECT_FALSE(overran) << "the run did not end";
        // The last pass's requests reach the sensor and their late replies
        // arrive to no receiver, as they would before a user's next click.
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
};
