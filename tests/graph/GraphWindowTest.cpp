// SPDX-License-Identifier: GPL-3.0-or-later
// The Graph Display page in the real window on the in-process simulated
// sensor: the run's requests and their timing, what is drawn, Stop and
// Reset, a page switch and a detection in the middle of a run, and Capture.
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

namespace {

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

TEST_F(GraphWindow, StartSendsABareReturnThenPFiftyMillisecondsAfterTheDataReplyPassAfterPass)
{
    openGraph();
    run(stopAfterPass(4));

    const QList<SimulatedPort::LineRecord> &received = port().receivedLines();
    // Four whole passes, then the pass in which Stop was clicked: its
    // requests still go out, its waits end at once.
    ASSERT_EQ(received.size(), 10) << lines().join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < received.size(); ++i)
        EXPECT_EQ(received[i].line, i % 2 == 0 ? QByteArray() : QByteArray("P")) << i;
    ASSERT_GE(m_dataReplyAtMs.size(), 4);
    for (int pass = 0; pass < 4; ++pass) {
        const double dataReply = m_dataReplyAtMs[pass];
        const double switchRequest = received[2 * pass + 1].atMs;
        EXPECT_GE(switchRequest - dataReply, double(GraphLoop::SwitchDelayMs)) << "pass " << pass + 1;
    }

    // The run is over: Start back, the watchdog restarted, no history kept.
    EXPECT_FALSE(window().flags().GraphRunning);
    EXPECT_FALSE(window().flags().SwitchPollMode);
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    EXPECT_FALSE(graph().BtnStopGraph()->isEnabled());
    EXPECT_TRUE(window().link().checkTimer().isActive());
    EXPECT_EQ(window().flags().CommandText, QStringLiteral("0"));
    EXPECT_TRUE(window().terminalPage().MMresponse()->toPlainText().isEmpty());
    EXPECT_TRUE(promptTexts().isEmpty());
}

TEST_F(GraphWindow, DataValue133IsDrawnOnTheChartAndTheBarAs73)
{
    // UDRange 1000, RangeScaleDivisor 8.3984375, Shift 4500, PositionSpan
    // 18000: HalfScale 120, ShiftCounts 60; the activator reads 133.
    openGraph("AAA", [](SimConfig &c) { c.setParam(SimConfig::Shift, 4500); });
    sensor().activator().setPosition(5553);

    bool checked = false;
    run([&](Receiver receiver, int count) {
        if (receiver != Receiver::CmdResponsePkt || count != 1)
            return;
        checked = true;
        EXPECT_EQ(window().state().DataValue, 133);
        Tpgraph *chart = graph().PositionGraph();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->Scale(), 200);
        const Tpgraph::Slot &step = chart->HistorySlot(chart->LastY(chart->CurrentSlot()));
        ASSERT_EQ(step.Count, 1);
        EXPECT_EQ(step.Colours[0], ColorValue::Red);
        EXPECT_EQ(step.Values[0], 73);
        // 73 of 2 x 200 over 225 rows is 41 rows above the zero line at 113;
        // the segment ends there, its last pixel one row lower.
        EXPECT_EQ(topRedRow(*chart), 113 - 41 + 1);
        EXPECT_EQ(graph().TopScaleLabel()->text(), QStringLiteral("+0120"));
        EXPECT_EQ(graph().BottomScaleLabel()->text(), QStringLiteral("-0120"));

        TLinearDisplay &bar = *graph().LinearDisplay1();
        EXPECT_EQ(bar.Bar(), 73);
        EXPECT_EQ(bar.Minimum(), -120);
        EXPECT_EQ(bar.Maximum(), 120);
        EXPECT_EQ(QStringList({bar.GetLeftLabel(), bar.GetMiddleLabel(), bar.GetRightLabel()}),
                  QStringList({"-0120", "0", "+0120"}));
        // The switch reading 5553 lies above the closed point 600 of a sensor
        // whose open point (400) is not below zero: "Open".
        EXPECT_EQ(graph().RgSwitchStatus()->itemIndex(), 0);
        // The reading went into the terminal's history, which the run keeps empty.
        EXPECT_EQ(window().state().SwitchReading, 5553);
        EXPECT_TRUE(window().terminalPage().MMresponse()->toPlainText().isEmpty());
        click(graph().BtnStopGraph());
    });
    EXPECT_TRUE(checked);
}

TEST_F(GraphWindow, StopEndsTheRunAtTheEndOfItsPass)
{
    openGraph();
    // Stop while the third pass waits its 50 ms.
    run([this](Receiver receiver, int count) {
        if (receiver == Receiver::DataPkt && count == 3)
            click(graph().BtnStopGraph());
    });

    EXPECT_EQ(lines(), QStringList({"", "P", "", "P", "", "P"}));
    EXPECT_FALSE(graph().BtnStopGraph()->isEnabled());
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    // Stop empties the chart.
    Tpgraph *chart = graph().PositionGraph();
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->Full());
    EXPECT_EQ(chart->CurrentSlot(), 0);
    EXPECT_EQ(chart->HistorySlot(0).Count, 0);
}

TEST_F(GraphWindow, ResetEmptiesTheChartAndTheRunGoesOnFromTheLeftEdge)
{
    openGraph();
    bool checked = false;
    run([&](Receiver receiver, int count) {
        if (receiver != Receiver::CmdResponsePkt)
            return;
        if (count == 3)
            click(graph().BtnResetGraph());
        if (count == 5) {
            // Reset's own empty step, then passes four and five.
            const Tpgraph &chart = *graph().PositionGraph();
            EXPECT_EQ(chart.CurrentSlot(), 3);
            EXPECT_EQ(chart.HistorySlot(0).Count, 0);
            EXPECT_EQ(chart.HistorySlot(1).Count, 1);
            EXPECT_EQ(chart.HistorySlot(2).Count, 1);
            checked = true;
            click(graph().BtnStopGraph());
        }
    });
    EXPECT_TRUE(checked);
}

TEST_F(GraphWindow, TheWindowStartsWithStopEnabledAndGraphRunningSetUntilTheFirstDetection)
{
    makeWindow();
    EXPECT_TRUE(window().flags().GraphRunning);
    EXPECT_TRUE(window().graphPage().BtnStopGraph()->isEnabled());
    createSimulated("AAA");
    window().show();
    startUp();
    EXPECT_FALSE(window().flags().GraphRunning);

    // Stop without a run empties the chart, disables itself and sends nothing.
    port().clearReceivedLines();
    window().link().stopCheckTimer();
    click(window().graphPage().BtnStopGraph());
    EXPECT_FALSE(window().graphPage().BtnStopGraph()->isEnabled());
    EXPECT_TRUE(linesReceived().isEmpty());
}

struct KindCase {
    const char *label;
    const char *typeCode;
};

class GraphWindowKinds : public GraphWindow, public ::testing::WithParamInterface<KindCase> {};

TEST_P(GraphWindowKinds, ShowingThePageCreatesTheControlsOfTheSensorKind)
{
    openGraph(GetParam().typeCode);
    const bool rotary = window().state().Type.IsRotary;
    EXPECT_EQ(graph().RotaryDial() != nullptr, rotary);
    EXPECT_EQ(graph().PositionGraph() != nullptr, !rotary);
    EXPECT_EQ(graph().TopScaleLabel() != nullptr, !rotary);
    EXPECT_EQ(graph().BottomScaleLabel() != nullptr, !rotary);
    EXPECT_EQ(graph().ZeroLabel() != nullptr, !rotary);
    if (rotary) {
        const TEightCoilDisplay &dial = *graph().RotaryDial();
        EXPECT_EQ(dial.geometry(), QRect(100, 10, 210, 210));
        // The factory switch points of the simulated rotary sensor.
        EXPECT_EQ(dial.OpenSwitch(), 12288);
        EXPECT_EQ(dial.ClosedSwitch(), 4096);
        EXPECT_EQ(graph().LinearDisplay1()->GetRightLabel(), QStringLiteral("16384"));
    } else {
        const Tpgraph &chart = *graph().PositionGraph();
        EXPECT_EQ(chart.geometry(), QRect(32, 0, 377, 225));
        EXPECT_EQ(chart.Scale(), 600);
        EXPECT_EQ(chart.BackColor(), ColorValue::White);
        EXPECT_EQ(chart.AxisColor(), ColorValue::Black);
        EXPECT_EQ(chart.ForeColor(), ColorValue::Silver);
        EXPECT_EQ(graph().TopScaleLabel()->text(), QStringLiteral("+0000"));
        EXPECT_EQ(graph().TopScaleLabel()->pos(), QPoint(0, -1));
        EXPECT_EQ(graph().BottomScaleLabel()->pos(), QPoint(0, 213));
        EXPECT_EQ(graph().ZeroLabel()->geometry(), QRect(0, 100, 27, 26));
        EXPECT_TRUE(graph().ZeroLabel()->wordWrap());
    }
}

TEST_P(GraphWindowKinds, HidingThePageDuringARunFreesTheControlsAndEndsTheRun)
{
    openGraph(GetParam().typeCode);
    QPointer<QWidget> chart = graph().PositionGraph();
    QPointer<QWidget> dial = graph().RotaryDial();
    ASSERT_TRUE(chart || dial);
    run([this](Receiver receiver, int count) {
        if (receiver == Receiver::CmdResponsePkt && count == 2)
            clickTab("TabSheet4");
    });

    EXPECT_EQ(window().activePage(), page("TabSheet4"));
    EXPECT_FALSE(graph().hasRunControls());
    EXPECT_TRUE(chart.isNull());
    EXPECT_TRUE(dial.isNull());
    EXPECT_FALSE(window().flags().GraphRunning);
    EXPECT_FALSE(graph().BtnStopGraph()->isEnabled());
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    // The pass under way when the page went still sent its two requests;
    // the Manual Setup page read the configuration again meanwhile.
    const QStringList received = lines();
    EXPECT_EQ(received.count(QString()), 3) << received.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(received.count(QStringLiteral("P")), 3);
    EXPECT_EQ(received.count(QStringLiteral("C")), 1);
    EXPECT_TRUE(promptTexts().isEmpty());
}

TEST_P(GraphWindowKinds, ClosingTheWindowKeepsTheControls)
{
    openGraph(GetParam().typeCode);
    ASSERT_TRUE(graph().hasRunControls());
    window().close();
    EXPECT_TRUE(graph().hasRunControls());
}

INSTANTIATE_TEST_SUITE_P(Kinds, GraphWindowKinds,
                         ::testing::Values(KindCase{"Linear", "AAA"}, KindCase{"Rotary", "AAD"}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(GraphWindow, ADetectionFromTheMenuEndsTheRunAndTheNextStartShowsTheSensorNowConnected)
{
    openGraph("AAA");
    run([this](Receiver receiver, int count) {
        if (receiver == Receiver::CmdResponsePkt && count == 2) {
            ASSERT_TRUE(sensor().setType("AAD"));
            choose("DetectSensor1");
        }
    });
    EXPECT_TRUE(window().state().Type.IsRotary);
    EXPECT_FALSE(window().flags().GraphRunning);
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    EXPECT_TRUE(sent().contains(QStringLiteral("V")));
    // The page stayed shown: the chart made for the linear sensor is still there.
    EXPECT_NE(graph().PositionGraph(), nullptr);
    EXPECT_EQ(graph().RotaryDial(), nullptr);

    bool checked = false;
    run([&](Receiver receiver, int count) {
        if (receiver != Receiver::CmdResponsePkt || count != 2)
            return;
        checked = true;
        ASSERT_NE(graph().RotaryDial(), nullptr);
        EXPECT_EQ(graph().PositionGraph(), nullptr);
        EXPECT_EQ(graph().TopScaleLabel(), nullptr);
        const TLinearDisplay &bar = *graph().LinearDisplay1();
        EXPECT_EQ(QStringList({bar.GetLeftLabel(), bar.GetMiddleLabel(), bar.GetRightLabel()}),
                  QStringList({"0", "", "1024"}));
        EXPECT_EQ(bar.Maximum(), 1024);
        const int value = window().state().DataValue;
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 1023);
        EXPECT_EQ(bar.Bar(), value);
        EXPECT_EQ(graph().RotaryDial()->RawData(), value);
        click(graph().BtnStopGraph());
    });
    EXPECT_TRUE(checked);
    // Stop sets the dial back to 0.
    EXPECT_EQ(graph().RotaryDial()->RawData(), 0);
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(GraphWindow, AGarbageStreamIsReportedOncePerRunAndEachBadLineWaitsForTheTimeOut)
{
    openGraph();
    // Stray bytes after every reply: on the paced line they arrive after
    // the next request has gone, so each data line but the first begins with them.
    port().setTiming(SimulatedPort::Timing::Paced);
    sensor().faults().garbage = true;

    run(stopAfterPass(2), 20000);
    const QStringList reports = promptTexts();
    ASSERT_EQ(reports.size(), 1) << reports.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(reports[0].endsWith(QStringLiteral("' is not a valid integer value")));
    // The second pass's data line did not count: "P" went out only after the time-out.
    const QList<SimulatedPort::LineRecord> &received = port().receivedLines();
    ASSERT_GE(received.size(), 4);
    EXPECT_GE(received[3].atMs - received[2].atMs, double(SensorLink::TimeoutMs));
    EXPECT_TRUE(window().link().flags().CommsFailed);
    EXPECT_FALSE(window().link().checkTimer().isActive());

    // Once the stray bytes have passed, a new run reports its own first bad line.
    QTest::qWait(100);
    run(stopAfterPass(2), 20000);
    EXPECT_EQ(promptTexts().size(), 2);
}

TEST_F(GraphWindow, APortErrorEndsTheRunAndGivesStartBack)
{
    openGraph();
    run([this](Receiver receiver, int count) {
        if (receiver == Receiver::CmdResponsePkt && count == 2)
            port().unplug();
    });
    EXPECT_FALSE(promptTexts().isEmpty());
    EXPECT_FALSE(window().flags().GraphRunning);
    EXPECT_FALSE(window().flags().SwitchPollMode);
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    EXPECT_FALSE(window().link().isEnabled(Receiver::DataPkt));
    EXPECT_FALSE(window().link().isEnabled(Receiver::CmdResponsePkt));
}

class GraphCapture : public GraphWindow
{
protected:
    void SetUp() override
    {
        GraphWindow::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    /// Opens the window, then makes the temporary directory current.
    void openInDirectory()
    {
        openGraph();
        QDir::setCurrent(m_dir.path());
    }
    QString capturePath() const { return m_dir.filePath(GraphDisplay::CaptureFileName); }

    QTemporaryDir m_dir;
};

TEST_F(GraphCapture, WritesTheWindowAtItsOuterSizeAndReplacesTheFile)
{
    openInDirectory();
    {
        QFile old(capturePath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a picture");
    }
    click(graph().BtnCapture());
    const QImage first(capturePath(), "BMP");
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), window().frameGeometry().size());
    // What the window shows is in it: the bar display's white strip.
    const TLinearDisplay &bar = *graph().LinearDisplay1();
    const QPoint onStrip = bar.mapTo(&window(), TLinearDisplay::BarOrigin + QPoint(100, 2));
    EXPECT_EQ(first.pixel(onStrip), ColorValue::toRgb(ColorValue::White));

    // Again while a run goes on: replaced without a question.
    QFile::remove(capturePath());
    {
        QFile empty(capturePath());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    run([this](Receiver receiver, int count) {
        if (receiver != Receiver::CmdResponsePkt || count != 1)
            return;
        click(graph().BtnCapture());
        click(graph().BtnStopGraph());
    });
    const QImage second(capturePath(), "BMP");
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second.size(), window().frameGeometry().size());
    EXPECT_TRUE(promptTexts().isEmpty());
}

TEST_F(GraphCapture, ACaptureThatCannotBeSavedSaysSo)
{
    openInDirectory();
    // A directory of that name cannot be replaced by the picture.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("capture.bmp/inside")));
    click(graph().BtnCapture());
    const QStringList prompts = titledPrompts();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("Error: Cannot create file \"")
                                      + QDir::toNativeSeparators(capturePath())))
        << prompts[0].toStdString();
}

} // namespace
