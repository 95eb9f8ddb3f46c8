// SPDX-License-Identifier: GPL-3.0-or-later
// The graph run in the real window: its requests and their timing, what is drawn,
// Stop and Reset, a detection or a menu write in the middle of a run, bad lines
// and port errors.
#include "GraphWindowFixture.h"

namespace {

TEST_F(GraphWindow, StartSendsABareReturnThenPFiftyMillisecondsAfterTheDataReplyPassAfterPass)
{
    openGraph();
    run(stopAfterPass(4));

    const QList<SimulatedPort::LineRecord> &received = port().receivedLines();
    // Four whole passes; the fifth had sent its data request when Stop was
    // clicked, and is completed: its "P" too, at its pace, and nothing after.
    ASSERT_EQ(received.size(), 10) << lines().join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < received.size(); ++i)
        EXPECT_EQ(received[i].line, i % 2 == 0 ? QByteArray() : QByteArray("P")) << i;
    ASSERT_EQ(m_dataReplyAtMs.size(), 5);
    for (int pass = 0; pass < 5; ++pass) {
        const double dataReply = m_dataReplyAtMs[pass];
        const double switchRequest = received[2 * pass + 1].atMs;
        EXPECT_GE(switchRequest - dataReply, 50.0) << "pass " << pass + 1;
    }

    // The run is over: Start back, the watchdog restarted, no history kept.
    EXPECT_FALSE(loop().isRunning());
    EXPECT_FALSE(window().link().isEnabled(Receiver::CmdResponsePkt));
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    EXPECT_FALSE(graph().BtnStopGraph()->isEnabled());
    EXPECT_TRUE(window().check().isActive());
    EXPECT_EQ(window().model().commandText(), QStringLiteral("0"));
    EXPECT_TRUE(window().terminalPage().MMresponse()->toPlainText().isEmpty());
    EXPECT_TRUE(promptTexts().isEmpty());
}

TEST_F(GraphWindow, DataValue133IsDrawnOnTheChartAndTheBarAs73)
{
    // UDRange 1000, RangeScaleDivisor 8.3984375, Shift 4500, PositionSpan
    // 18000: HalfScale 120, ShiftCounts 60; the activator reads 133.
    openGraph("AAA", [](SimConfig &c) { c.setParam(SimConfig::Shift, 4500); });
    sensor().activator().setPosition(5553);

    QStringList historyLines;
    QObject context;
    QObject::connect(&window().model(), &SessionModel::historyAppended, &context,
                     [&historyLines](const QString &line) { historyLines << line; });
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
        EXPECT_EQ(window().state().SwitchReading, 5553);
        click(graph().BtnStopGraph());
    });
    EXPECT_TRUE(checked);
    // The reading went into the terminal's history, which is emptied again.
    EXPECT_EQ(historyLines.value(0), QStringLiteral("5553"));
    EXPECT_TRUE(window().terminalPage().MMresponse()->toPlainText().isEmpty());
}

// A run of hours must not grow the terminal's history: each pass's switch
// reading goes into it and is gone again before the next pass.
TEST_F(GraphWindow, TheSwitchReadingsOfALongRunLeaveTheHistoryEmptyPassByPass)
{
    openGraph();
    sensor().activator().setPosition(1234);
    QPlainTextEdit &history = *window().terminalPage().MMresponse();
    int appended = 0;
    QObject context;
    QObject::connect(&window().model(), &SessionModel::historyAppended, &context,
                     [&appended](const QString &) { ++appended; });
    int longest = 0;
    run([&](Receiver receiver, int count) {
        longest = qMax(longest, int(history.toPlainText().size()));
        if (receiver == Receiver::CmdResponsePkt && count == 6)
            click(graph().BtnStopGraph());
    });

    EXPECT_GE(appended, 5) << "the switch readings went into the history";
    EXPECT_EQ(longest, 0) << "seen at any reply of the run";
    EXPECT_EQ(history.blockCount(), 1) << "an empty document";
}

TEST_F(GraphWindow, StopDuringThePauseEndsTheRunAfterTheSwitchRequest)
{
    openGraph();
    sensor().activator().setPosition(1234);
    // Stop while the third pass waits its 50 ms.
    run([this](Receiver receiver, int count) {
        if (receiver == Receiver::DataPkt && count == 3)
            click(graph().BtnStopGraph());
    });

    // The pass is completed: its switch request goes out when its pause is over.
    EXPECT_EQ(lines(), QStringList({"", "P", "", "P", "", "P"}));
    ASSERT_EQ(m_dataReplyAtMs.size(), 3);
    EXPECT_GE(port().receivedLines().constLast().atMs - m_dataReplyAtMs.constLast(), 50.0);
    EXPECT_EQ(m_switchReplyAtMs.size(), 3) << "its reply is the run's own";
    EXPECT_FALSE(window().link().flags().CommsFailed);
    EXPECT_FALSE(loop().isRunning());
    EXPECT_FALSE(graph().BtnStopGraph()->isEnabled());
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    // Stop empties the chart, and what came after it is not drawn.
    Tpgraph *chart = graph().PositionGraph();
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->Full());
    EXPECT_EQ(chart->CurrentSlot(), 0);
    EXPECT_EQ(chart->HistorySlot(0).Count, 0);
}

// --- A run asked to stop while a request is on the wire ----------------------

struct InFlightStopCase {
    const char *label;
    /// The lines the sensor has received when Stop is clicked; the last one
    /// still waits for its reply.
    QStringList receivedAtStop;
    /// The lines it has received when the run is over: the pass completed.
    QStringList receivedAtEnd;
};

std::ostream &operator<<(std::ostream &os, const InFlightStopCase &c)
{
    return os << c.label;
}

class GraphStopInFlight : public GraphWindow, public ::testing::WithParamInterface<InFlightStopCase>
{
};

TEST_P(GraphStopInFlight, TheRunCompletesItsPassTakingEveryReplyAndShowsNothingMore)
{
    const InFlightStopCase &c = GetParam();
    openGraph();
    answerAfter(40);
    qsizetype receivedAtClick = -1;
    m_trigger.when([&] { return lines() == c.receivedAtStop; },
                   [&] {
                       receivedAtClick = lines().size();
                       click(graph().BtnStopGraph());
                   });
    run(&GraphWindow::noAction);

    ASSERT_EQ(receivedAtClick, c.receivedAtStop.size()) << "Stop was never clicked";
    EXPECT_EQ(lines(), c.receivedAtEnd) << "the pass is completed, and nothing is sent after it";
    // The replies on their way were the run's own: taken, not left for the next user.
    EXPECT_EQ(m_dataReplyAtMs.size(), int(c.receivedAtEnd.count(QString())));
    EXPECT_EQ(m_switchReplyAtMs.size(), int(c.receivedAtEnd.count(QStringLiteral("P"))));
    EXPECT_FALSE(window().link().flags().CommsFailed);
    // Stop emptied the chart; the reply that came after it is not drawn.
    const Tpgraph &chart = *graph().PositionGraph();
    EXPECT_EQ(chart.CurrentSlot(), 0);
    EXPECT_EQ(chart.HistorySlot(0).Count, 0);
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    EXPECT_TRUE(promptTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    GraphRun, GraphStopInFlight,
    ::testing::Values(InFlightStopCase{"WhileTheDataRequestWaits", {"", "P", ""}, {"", "P", "", "P"}},
                      InFlightStopCase{"WhileTheSwitchRequestWaits", {"", "P", "", "P"}, {"", "P", "", "P"}}),
    [](const auto &info) { return std::string(info.param.label); });

// Closing is no Stop: the window is going, and the pass under way ends
// where it is.
TEST_F(GraphWindow, ClosingWhileTheDataRequestWaitsSendsNothingMore)
{
    openGraph();
    answerAfter(40);
    bool closed = false;
    m_trigger.when([this] { return lines() == QStringList({"", "P", ""}); },
                   [&] {
                       closed = true;
                       window().close();
                   });
    run(&GraphWindow::noAction);
    QTest::qWait(200);

    ASSERT_TRUE(closed) << "the window was never closed";
    EXPECT_EQ(lines(), QStringList({"", "P", ""}));
    EXPECT_FALSE(loop().isRunning());
    EXPECT_TRUE(promptTexts().isEmpty());
}

TEST_F(GraphWindow, AMenuWriteEndsTheRunBeforeItWritesAndNothingOfTheRunComesBetweenItsCommands)
{
    openGraph();
    answerAfter(40);
    ASSERT_FALSE(item("Reverse1").isChecked());
    // Chosen while the second pass's data request waits for its reply.
    m_trigger.when([this] { return lines() == QStringList({"", "P", ""}); },
                   [this] { item("Reverse1").trigger(); });
    run(&GraphWindow::noAction);
    settle();

    const QStringList received = lines();
    ASSERT_GE(received.size(), 4) << received.join(QLatin1Char('|')).toStdString();
    // The run completed the pass under way, its "P" included; then the
    // write and its read-backs, with no request of the run between or after
    // them.
    EXPECT_EQ(received.mid(0, 4), QStringList({"", "P", "", "P"}));
    EXPECT_EQ(received.mid(4), QStringList({"Cal#0401", "C", "V", "C"}))
        << received.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(item("Reverse1").isChecked()) << "the sensor reported the new mode";
    EXPECT_FALSE(loop().isRunning());
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(QLatin1Char('|')).toStdString();
}

// --- Only the run's own requests reach the data stream --------------------------

struct OtherAskerCase {
    const char *label;
    /// The connection check's probe; Poll Sensor otherwise.
    bool probe;
};

std::ostream &operator<<(std::ostream &os, const OtherAskerCase &c)
{
    return os << c.label;
}

class GraphStreamOwnReplies : public GraphWindow, public ::testing::WithParamInterface<OtherAskerCase>
{
};

TEST_P(GraphStreamOwnReplies, ADataLineAnsweringAnotherRequestLeavesTheDataValueAlone)
{
    openGraph("AAA", [](SimConfig &c) { c.setParam(SimConfig::Shift, 4500); });
    // Read by the run, this line would make the DataValue 133.
    sensor().activator().setPosition(5553);
    constexpr qint32 Before = -5;
    window().model().setDataValue(Before);
    window().check().stop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().isIdle(); }, 5000));
    port().clearReceivedLines();

    if (GetParam().probe) {
        window().check().start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !lines().isEmpty() && window().owner().isIdle(); }, 5000));
    } else {
        window().terminalPage().BtnPollSensor()->click();
        settle();
    }

    EXPECT_EQ(lines(), QStringList{QString()});
    EXPECT_EQ(window().state().DataValue, Before);
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(GraphRun, GraphStreamOwnReplies,
                         ::testing::Values(OtherAskerCase{"ConnectionCheckProbe", true},
                                           OtherAskerCase{"PollSensor", false}),
                         [](const auto &info) { return std::string(info.param.label); });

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
    EXPECT_FALSE(loop().isRunning());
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
    EXPECT_GE(received[3].atMs - received[2].atMs, 2000.0);
    EXPECT_TRUE(window().link().flags().CommsFailed);
    EXPECT_FALSE(window().check().isActive());

    // Once the stray bytes have passed, a new run reports its own first bad line.
    QTest::qWait(100);
    run(stopAfterPass(2), 20000);
    EXPECT_EQ(promptTexts().size(), 2);
}

TEST_F(GraphWindow, APortThatGoesAwayEndsTheRunQuietlyAndGivesStartBack)
{
    openGraph();
    run([this](Receiver receiver, int count) {
        if (receiver == Receiver::CmdResponsePkt && count == 2)
            port().unplug();
    });
    // A port that goes away is no error to box: the window says so itself.
    EXPECT_TRUE(promptTexts().isEmpty());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("VerroLink - Sensor disconnected"));
    EXPECT_FALSE(loop().isRunning());
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    EXPECT_FALSE(window().link().isEnabled(Receiver::DataPkt));
    EXPECT_FALSE(window().link().isEnabled(Receiver::CmdResponsePkt));
}

} // namespace
