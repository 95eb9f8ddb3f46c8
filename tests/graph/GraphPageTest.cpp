// SPDX-License-Identifier: GPL-3.0-or-later
// The Graph Display page's controls: those of the form, where it places
// them, and the run-time ones, created when the page shows, freed when
// another page takes its place, kept when the window closes.
#include "GraphWindowFixture.h"

#include <QRadioButton>

namespace {

// Follows the window from its making, without a sensor, through its first detection. Stop is
// enabled at the start although nothing runs, and the first click on it disables it.
TEST_F(GraphWindow, TheWindowStartsWithStopEnabledAndNoRunAndStartsUpUntilTheFirstDetection)
{
    makeWindow();
    EXPECT_TRUE(window().model().startingUp());
    EXPECT_FALSE(loop().isRunning());
    EXPECT_TRUE(window().graphPage().BtnStopGraph()->isEnabled());
    createSimulated("AAA");
    window().show();
    startUp();
    EXPECT_FALSE(window().model().startingUp());
    EXPECT_FALSE(loop().isRunning());

    // Stop without a run empties the chart, disables itself and sends nothing.
    port().clearReceivedLines();
    // Keeps the connection check's probe from adding a line to those received, which must stay
    // empty after the click.
    window().check().stop();
    click(window().graphPage().BtnStopGraph());
    EXPECT_FALSE(window().graphPage().BtnStopGraph()->isEnabled());
    EXPECT_TRUE(linesReceived().isEmpty());
}

// A sensor type for the simulator; AAA is a linear one and AAD a rotary one.
struct KindCase {
    const char *label;
    const char *typeCode;
};

class GraphWindowKinds : public GraphWindow, public ::testing::WithParamInterface<KindCase> {};

TEST_P(GraphWindowKinds, ShowingThePageCreatesTheControlsOfTheSensorKind)
{
    openGraph(GetParam().typeCode);
    // Taken from the state that detection filled, not from the row, so the checks below follow the
    // kind the window believes it has.
    const bool rotary = window().state().Type.IsRotary;
    // Dial and chart exclude each other: a rotary sensor gets the dial alone, a linear one the
    // chart with its three labels.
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
        // The switch points above lie at three quarters and one quarter of this figure: 12288 and
        // 4096 of 16384.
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
    // A QPointer turns null when its widget is deleted, which tells freed controls from hidden
    // ones. One of the two is null from the start, depending on the kind, so the assertion below
    // makes sure that the other was really there.
    QPointer<QWidget> chart = graph().PositionGraph();
    QPointer<QWidget> dial = graph().RotaryDial();
    ASSERT_TRUE(chart || dial);
    // The page is left from within the second switch reply, while the run is active. The pass that
    // follows is still completed, so three pairs of requests come before the "C".
    run([this](Receiver receiver, int count) {
        if (receiver == Receiver::CmdResponsePkt && count == 2)
            clickTab("TabSheet4");
    });

    EXPECT_EQ(window().activePage(), page("TabSheet4"));
    EXPECT_FALSE(graph().hasRunControls());
    EXPECT_TRUE(chart.isNull());
    EXPECT_TRUE(dial.isNull());
    EXPECT_FALSE(loop().isRunning());
    EXPECT_FALSE(graph().BtnStopGraph()->isEnabled());
    EXPECT_TRUE(graph().BtnStartGraph()->isEnabled());
    // The pass under way when the page went was completed, nothing drawn,
    // its "P" included; then the Manual Setup page read the configuration
    // again.
    const QStringList received = lines();
    EXPECT_EQ(received, QStringList({"", "P", "", "P", "", "P", "C"}))
        << received.join(QLatin1Char('|')).toStdString();
    // The link stayed the run's a while after its last reply, for replies
    // still on their way.
    ASSERT_EQ(m_switchReplyAtMs.size(), 3);
    // The last line received is the "C" of the page now shown; its distance from the last switch
    // reply is how long the link was held back. The size check above must come first, as
    // constLast() needs a list that is not empty.
    EXPECT_GE(port().receivedLines().constLast().atMs - m_switchReplyAtMs.constLast(),
              double(GraphRun::HideSettle.count()));
    EXPECT_TRUE(promptTexts().isEmpty());
}

// The counterpart to changing the page: the window also vanishes from view here, but that must not
// be taken for the page being hidden, which frees the controls.
TEST_P(GraphWindowKinds, ClosingTheWindowKeepsTheControls)
{
    openGraph(GetParam().typeCode);
    ASSERT_TRUE(graph().hasRunControls());
    window().close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().isClosed() && !window().isVisible(); }, 3000));
    EXPECT_TRUE(graph().hasRunControls());
}

// --- The page's own controls, as the form places them --------------------------

struct StaticControlCase {
    const char *label;
    const char *name;
    /// The control's parent: the page or Panel3.
    const char *parent;
    // Relative to the parent named above, not to the window.
    QRect geometry;
    // The control's own setting, apart from that of its parent.
    bool enabled;
    /// Checks of the control's own settings.
    std::function<void(QWidget &)> settings;
};

std::ostream &operator<<(std::ostream &os, const StaticControlCase &c)
{
    return os << c.label;
}

// The returned check keeps only the pointer, so the text must outlive it, as a string literal
// does. It casts without testing, so it belongs only in rows that name a push button.
std::function<void(QWidget &)> buttonCaption(const char *text)
{
    return [text](QWidget &w) { EXPECT_EQ(static_cast<QPushButton &>(w).text(), QLatin1String(text)); };
}

class GraphPageLayout : public GraphWindow, public ::testing::WithParamInterface<StaticControlCase> {};

TEST_P(GraphPageLayout, PlacesAndSetsUpTheControl)
{
    const StaticControlCase &c = GetParam();
    makeWindow();
    // The new variable hides the fixture's function of the same name even in its own initializer,
    // hence the explicit this.
    QWidget *control = this->control<QWidget>(c.name);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->parentWidget(), nullptr);
    EXPECT_EQ(control->parentWidget()->objectName(), QLatin1String(c.parent));
    EXPECT_EQ(control->geometry(), c.geometry);
    // isEnabledTo() the parent leaves a disabled ancestor out of account. RgSwitchStatus therefore
    // counts as enabled here although its parent, Panel3, is disabled.
    EXPECT_EQ(control->isEnabledTo(control->parentWidget()), c.enabled);
    // Reached only when the control exists, since the assertions above end the test on null; the
    // checks may use the reference freely.
    c.settings(*control);
}

// The four buttons share a row with a step of 72 and a width of 65, for instance 176 + 65 = 241
// and the next at 248, which leaves gaps of 7 pixels.
INSTANTIATE_TEST_SUITE_P(
    Form, GraphPageLayout,
    ::testing::Values(
        StaticControlCase{"Start", "BtnStartGraph", "TabSheet6", {176, 316, 65, 17}, true, buttonCaption("Start")},
        StaticControlCase{"Stop", "BtnStopGraph", "TabSheet6", {248, 316, 65, 17}, true, buttonCaption("Stop")},
        StaticControlCase{"Reset", "BtnResetGraph", "TabSheet6", {320, 316, 65, 17}, true, buttonCaption("Reset")},
        StaticControlCase{"Capture", "BtnCapture", "TabSheet6", {392, 316, 65, 17}, true, buttonCaption("Capture")},
        StaticControlCase{"Panel3", "Panel3", "TabSheet6", {408, 0, 81, 225}, false, [](QWidget &) {}},
        StaticControlCase{"SwitchStatus", "RgSwitchStatus", "Panel3", {8, 40, 65, 145}, true,
                          [](QWidget &w) {
                              auto &group = static_cast<RadioGroup &>(w);
                              EXPECT_EQ(group.title(), QStringLiteral("Switch o/p"));
                              // An assertion that fails here leaves only this lambda, which is
                              // enough to keep item(0) and item(1) from being read in a shorter
                              // group.
                              ASSERT_EQ(group.count(), 2);
                              EXPECT_EQ(group.item(0)->text(), QStringLiteral("Open"));
                              EXPECT_EQ(group.item(1)->text(), QStringLiteral("Closed"));
                              // No button is chosen until a switch state is shown.
                              EXPECT_EQ(group.itemIndex(), -1);
                              // False because of Panel3: isEnabled() takes the parents into
                              // account, unlike the check in the test body.
                              EXPECT_FALSE(group.isEnabled()) << "shown, never chosen";
                          }},
        StaticControlCase{"LinearDisplay", "LinearDisplay1", "TabSheet6", {0, 232, 490, 73}, true,
                          [](QWidget &w) {
                              // No sensor is connected in this test, so these are the form's own
                              // range and labels, before a run puts the sensor's in their place.
                              auto &bar = static_cast<TLinearDisplay &>(w);
                              EXPECT_EQ(ColorValue::toQColor(bar.BarColor()), QColor(Qt::blue));
                              EXPECT_EQ(bar.Minimum(), 0);
                              EXPECT_EQ(bar.Maximum(), 100);
                              EXPECT_EQ(bar.GetLeftLabel(), QStringLiteral("Left"));
                              EXPECT_EQ(bar.GetMiddleLabel(), QStringLiteral("Middle"));
                              EXPECT_EQ(bar.GetRightLabel(), QStringLiteral("Right"));
                          }}),
    [](const auto &info) { return std::string(info.param.label); });

// Runs each of the three tests on GraphWindowKinds once for either kind, six in all.
INSTANTIATE_TEST_SUITE_P(Kinds, GraphWindowKinds,
                         ::testing::Values(KindCase{"Linear", "AAA"}, KindCase{"Rotary", "AAD"}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
