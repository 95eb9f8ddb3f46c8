// SPDX-License-Identifier: GPL-3.0-or-later
#include "LivePageFixture.h"

#include "AutoSetupBar.h"
#include "ImageBox.h"
#include "SensorIdentity.h"
#include "SensorLink.h"
#include "VoltsEntry.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <typeinfo>

namespace {

/// A four-coil sensor, whose live reading is its position exactly (position
/// span 7200 on the 440-pixel bar: x = 220 + 440 × position / 7200, truncated),
/// with output limits 200 and 800 counts and no output offset.
class AutoSetupWindow : public LivePageFixture
{
protected:
    // The expected command words in the tests below follow from these limits and the zero offset,
    // so changing a value here means working them out again.
    void SetUp() override
    {
        LivePageFixture::SetUp();
        start("AAC", 0, [](SimConfig &config) {
            config.setParam(SimConfig::TopOutputLimit, 800);
            config.setParam(SimConfig::BottomOutputLimit, 200);
            config.setParam(SimConfig::OutputOffset, 0);
        });
    }

    QPushButton *button(const char *name) { return control<QPushButton>(name); }
    QLabel *marker(const char *name) { return control<QLabel>(name); }

    // The button is looked up when the step runs, not when it is queued. The name is kept as a
    // bare pointer, so it has to outlive the script, as string literals do.
    void click(LoopScript &script, const char *name)
    {
        script.then([this, name] { button(name)->click(); });
    }

    /// Minimum at -3000 and maximum at 3000: with the limits 200 and 800 the
    /// travel's range is 0x1999 and its shift 0x9388.
    void captureTravel(LoopScript &script)
    {
        // The last argument is where the line should stand: 440 × -3000 / 7200 is -183.3, cut to
        // -183, and 220 - 183 gives 37. The maximum mirrors it at 220 + 183 = 403.
        moveTo(script, -3000, 37);
        click(script, "BtnSetMin");
        moveTo(script, 3000, 403);
        click(script, "BtnSetMax");
    }

    /// Low point at 400 (x 244), high point at 1000 (x 281).
    void captureSwitchingPoints(LoopScript &script)
    {
        // The low point goes first. Its marker then starts at 244 + 9 = 253, and the high point's
        // line at 281 lies right of that, so neither capture is refused.
        moveTo(script, 400, 244);
        click(script, "BtnOpenSwitchPoint");
        moveTo(script, 1000, 281);
        click(script, "BtnClosedSwitchPoint");
    }

    // Clicking a disabled push button does nothing, so a test that went on too early would see no
    // writes at all. The wait names what it is waiting for in case it runs out.
    void waitForProgramming(LoopScript &script)
    {
        script.waitUntil([this] { return button("BtnProgram")->isEnabled(); }, "Program Sensor to be enabled");
    }
};

TEST_F(AutoSetupWindow, EnteringThePagePollsBackToBackAndLeavingItStops)
{
    qsizetype pollsWhileActive = 0;
    LoopScript script;
    script.waitUntil([this] { return sent().count(QStringLiteral("D")) >= 20; }, "twenty polls")
        .then([&] {
            // Counted in the same step that leaves the page, and over all lines sent, so the
            // comparison with a list of nothing but "D" covers the whole time on the page.
            pollsWhileActive = sent().size();
            clickTab("TabSheet6");
        });
    runAutoSetup(script);

    EXPECT_GE(pollsWhileActive, 20);
    // Nothing but "D" went out while the page was active.
    EXPECT_EQ(sent().mid(0, pollsWhileActive), QStringList(pollsWhileActive, QStringLiteral("D")));
    // The count is taken after the script has ended; 200 ms without another "D" then show that the
    // poll has stopped rather than slowed down.
    const qsizetype afterLeaving = sent().count(QStringLiteral("D"));
    QTest::qWait(200);
    EXPECT_EQ(sent().count(QStringLiteral("D")), afterLeaving);
    EXPECT_FALSE(poller().isRunning());
}

TEST_F(AutoSetupWindow, TheLineFollowsTheActivator)
{
    // The steps below read pixels through this reference after each move, so it has to follow the
    // live picture; a copy taken here would show the bar as it was before the script.
    const QImage &bar = control<ImageBox>("SimBar")->picture();
    QColor outOfRange;
    QColor inRange;
    QColor erased;
    LoopScript script;
    moveTo(script, 0, 220);
    moveTo(script, 3600, 440);
    moveTo(script, -3600, 0);
    // Beyond the activator range (±3410) the line is red.
    moveTo(script, -3500, 7);
    // Sampled inside the script, because the next move erases the line at 7. The same pixel is
    // read again after that move to prove it turned white.
    script.then([&] { outOfRange = bar.pixelColor(7, 20); });
    moveTo(script, 0, 220);
    script.then([&] {
        inRange = bar.pixelColor(220, 20);
        erased = bar.pixelColor(7, 20);
    });
    runAutoSetup(script);

    EXPECT_EQ(outOfRange, QColor(Qt::red));
    EXPECT_EQ(inRange, QColor(Qt::blue));
    EXPECT_EQ(erased, QColor(Qt::white)) << "the old line is erased";
}

struct CaptureOrderCase {
    const char *label;
    /// The activator for the first capture, the line there, and the button.
    int firstPosition;
    int firstX;
    const char *firstButton;
    int secondPosition;
    int secondX;
    const char *secondButton;
    // Decides which half of the test's checks applies; the notice below is compared for refused
    // rows alone.
    bool accepted;
    const char *notice;
};

class AutoSetupCaptureOrder : public AutoSetupWindow, public ::testing::WithParamInterface<CaptureOrderCase>
{
protected:
    /// The marker a capture button places and the value it stores.
    struct Capture {
        // Comparing these three together lets one check show that a refusal changed neither the
        // marker nor the stored position.
        bool shown;
        int markerX;
        qint32 value;
        bool operator==(const Capture &) const = default;
    };
    // Reads the widget and the handlers' stored value side by side. A name that matches none of
    // the three tests falls through to SwitchOpen.
    Capture captured(const QString &button)
    {
        const auto of = [](const QLabel *marker, qint32 value) {
            return Capture{!marker->isHidden(), marker->x(), value};
        };
        if (button == QLatin1String("BtnSetMin"))
            return of(marker("MinSetPoint"), handlers().CapturedMin());
        if (button == QLatin1String("BtnSetMax"))
            return of(marker("MaxSetPoint"), handlers().CapturedMax());
        if (button == QLatin1String("BtnClosedSwitchPoint"))
            return of(marker("SwitchClosed"), handlers().CapturedHighSwitch());
        return of(marker("SwitchOpen"), handlers().CapturedLowSwitch());
    }
};

TEST_P(AutoSetupCaptureOrder, RefusesPointsOutOfOrderAndKeepsWhatWasCaptured)
{
    const CaptureOrderCase &c = GetParam();
    const QString second = QLatin1String(c.secondButton);
    // The second button's point taken once before, far out on its side.
    const bool leftSide = second == QLatin1String("BtnSetMin");
    // The earlier point lies where it cannot block the first capture: a minimum at x 7 is left of
    // the maximum's line at 238, and a maximum or high point at x 433 is right of the lines at 220
    // and 229.
    const int earlierPosition = leftSide ? -3500 : 3500;
    const int earlierX = leftSide ? 7 : 433;
    Capture before{};
    Capture after{};
    LoopScript script;
    moveTo(script, earlierPosition, earlierX);
    click(script, c.secondButton);
    moveTo(script, c.firstPosition, c.firstX);
    click(script, c.firstButton);
    // The line moves away first: it is only redrawn for more than two pixels.
    moveTo(script, -3600, 0);
    moveTo(script, c.secondPosition, c.secondX);
    // Taken just before the decisive click. Clearing the prompts here leaves only what that click
    // brings up.
    script.then([&] {
        window().prompts().clearHistory();
        before = captured(second);
    });
    click(script, c.secondButton);
    script.then([&] { after = captured(second); });
    runAutoSetup(script);

    // Set points sit 9 pixels right of the line, the high switching point 7.
    const int offset = second == QLatin1String("BtnClosedSwitchPoint") ? 7 : 9;
    // Makes sure the earlier capture really took place; without it, a refused click leaving
    // everything unchanged would prove nothing.
    EXPECT_EQ(before, (Capture{true, earlierX + offset, earlierPosition}));
    if (c.accepted) {
        EXPECT_TRUE(promptTexts().isEmpty());
        EXPECT_EQ(after, (Capture{true, c.secondX + offset, c.secondPosition}));
    } else {
        EXPECT_EQ(titledPrompts(), QStringList{QStringLiteral("Information: ") + QLatin1String(c.notice)});
        EXPECT_EQ(after, before) << "a refused capture moves no marker and stores nothing";
    }
}

// Lines: position 0 at 220; 285 at 237 (17 px right); 300 at 238; 320 at 239;
// 150 at 229; 400 at 244; -3500 at 7; 3500 at 433.
INSTANTIATE_TEST_SUITE_P(
    Captures, AutoSetupCaptureOrder,
    ::testing::Values(
        CaptureOrderCase{"MaxSeventeenPixelsRightRefused", 0, 220, "BtnSetMin", 285, 237, "BtnSetMax", false,
                    "Set a point above the 'Min Set Point'."},
        CaptureOrderCase{"MaxEighteenPixelsRightAccepted", 0, 220, "BtnSetMin", 300, 238, "BtnSetMax", true, ""},
        CaptureOrderCase{"MinOnTheMaximumsLineAccepted", 300, 238, "BtnSetMax", 300, 238, "BtnSetMin", true, ""},
        CaptureOrderCase{"MinOnePixelRightOfTheMaximumRefused", 300, 238, "BtnSetMax", 320, 239, "BtnSetMin", false,
                    "Set a point below the 'Max Set Point'."},
        CaptureOrderCase{"HighSwitchTooCloseRefused", 150, 229, "BtnOpenSwitchPoint", 285, 237,
                    "BtnClosedSwitchPoint", false, "Set a point above the 'Open Switch Point'."},
        CaptureOrderCase{"HighSwitchFarEnoughAccepted", 150, 229, "BtnOpenSwitchPoint", 400, 244,
                    "BtnClosedSwitchPoint", true, ""}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(AutoSetupWindow, CapturedMarkersSitBesideTheLine)
{
    LoopScript script;
    moveTo(script, -3000, 37);
    click(script, "BtnSetMin");
    moveTo(script, 1000, 281);
    click(script, "BtnClosedSwitchPoint");
    runAutoSetup(script);

    EXPECT_FALSE(marker("MinSetPoint")->isHidden());
    // The marker's place comes from the line's pixel, not from the position: -3000 draws the line
    // at 37, so the marker starts at 46.
    EXPECT_EQ(marker("MinSetPoint")->x(), 37 + 9);
    EXPECT_EQ(marker("SwitchClosed")->x(), 281 + 7);
    EXPECT_EQ(handlers().CapturedMin(), -3000);
    EXPECT_EQ(handlers().CapturedHighSwitch(), 1000);
}

// Keeps the text and drops the times, which the caller checks on the records themselves.
QStringList linesOf(const QList<SimulatedPort::LineRecord> &records)
{
    QStringList lines;
    for (const auto &r : records)
        lines << QString::fromLatin1(r.line);
    return lines;
}

TEST_F(AutoSetupWindow, ProgramSensorWritesTheTravelAndTheSwitchingPoints)
{
    QList<SimulatedPort::LineRecord> first;
    QList<SimulatedPort::LineRecord> second;
    LoopScript script;
    captureTravel(script);
    captureSwitchingPoints(script);
    waitForProgramming(script);
    bool pollingAfter = false;
    // Both runs happen within one step. settle() comes after each click so that a run is finished
    // before its lines are copied and the record is cleared for the next.
    script.then([&] {
        port().clearReceivedLines();
        button("BtnProgram")->click();
        settle();
        first = commandsReceived();
        port().clearReceivedLines();
        button("BtnProgram")->click();
        settle();
        second = commandsReceived();
        pollingAfter = poller().isRunning();
    });
    runAutoSetup(script);

    const QStringList lines = linesOf(first);
    // 0x83E8 is 0x8000 + 1000 and 0x8190 is 0x8000 + 400, the captured high and low points. For
    // the travel, 600 counts over 6000 positions are a tenth, and 65536 / 10 cut to 6553 is
    // 0x1999; 0x9388 is 0x8000 + 5000, and (-3000 + 5000) / 10 gives the lower limit of 200.
    EXPECT_EQ(lines, QStringList({"CalR1999", "CalS9388", "CalH83E8", "CalL8190", "C"}));
    ASSERT_EQ(first.size(), 5);
    // Covers the three gaps between the four writes; the gap before the closing "C" is longer and
    // is checked on its own below.
    for (int i = 1; i < 4; ++i)
        EXPECT_GE(first[i].atMs - first[i - 1].atMs, 200.0) << lines[i].toStdString();
    EXPECT_GE(first[4].atMs - first[3].atMs, 1000.0) << "the re-read waits a second";

    // The second click comes without new captures, so equal words show that the first run left the
    // captured switching points as they were.
    const QStringList again = linesOf(second);
    EXPECT_EQ(again.filter(QStringLiteral("CalH")), QStringList{"CalH83E8"});
    EXPECT_EQ(again.filter(QStringLiteral("CalL")), QStringList{"CalL8190"});
    EXPECT_TRUE(promptTexts().isEmpty());
    EXPECT_TRUE(window().isEnabled());
    EXPECT_TRUE(pollingAfter) << "the poll goes on after programming";
}

TEST_F(AutoSetupWindow, MissingSwitchingPointsAreAWarningAfterTheTravelIsWritten)
{
    LoopScript script;
    captureTravel(script);
    waitForProgramming(script);
    // The two set points alone enable the button on a linear sensor, so the click goes through and
    // the warning comes from the programming itself.
    script.then([this] {
        port().clearReceivedLines();
        button("BtnProgram")->click();
    });
    runAutoSetup(script);

    EXPECT_EQ(writes(), QStringList({"CalR1999", "CalS9388"}));
    EXPECT_EQ(titledPrompts(),
              QStringList{"Warning: Both switching points must be defined if they need to be programmed.  "
                          "Min and max set points programmed."});
}

TEST_F(AutoSetupWindow, ClearMarkersHidesThemAndDisablesProgramming)
{
    // Starts as true so that the test fails if the clearing step is not reached.
    bool enabledAfterClearing = true;
    LoopScript script;
    captureSwitchingPoints(script);
    waitForProgramming(script);
    script.then([&] {
        // The button's state is read in the same step as the click, so disabling it has to be the
        // click's own work and not that of a later poll.
        button("Button1")->click();
        enabledAfterClearing = button("BtnProgram")->isEnabled();
    });
    runAutoSetup(script);

    EXPECT_FALSE(enabledAfterClearing);
    for (const char *name : {"MinSetPoint", "MaxSetPoint", "SwitchClosed", "SwitchOpen"})
        EXPECT_TRUE(marker(name)->isHidden()) << name;
}

struct ReadOnlyCase {
    const char *label;
    /// Both switching points captured in write mode first.
    bool completeMarkers;
    /// Enabled once read-only mode has disabled it.
    bool enabledByHand;
};

class AutoSetupReadOnly : public AutoSetupWindow, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(AutoSetupReadOnly, ThePollLeavesProgramSensorAsItWas)
{
    const ReadOnlyCase &c = GetParam();
    // Left unset until the step has run, so a script that stops early cannot pass for a button
    // that was disabled.
    std::optional<bool> was;
    std::optional<bool> after;
    qsizetype polls = 0;
    LoopScript script;
    if (c.completeMarkers) {
        captureSwitchingPoints(script);
        waitForProgramming(script);
    }
    script
        .then([&] {
            // Write mode is on before this step, and the same menu choice that turns it on
            // elsewhere turns it off here. The button is enabled by hand afterwards, since the
            // change of mode disables it.
            choose("AllowChanges");
            if (c.enabledByHand)
                button("BtnProgram")->setEnabled(true);
            was = button("BtnProgram")->isEnabled();
            // The count so far is the base for the wait below, which therefore sees ten polls made
            // after the change of mode.
            polls = sent().count(QStringLiteral("D"));
        })
        .waitUntil([&] { return sent().count(QStringLiteral("D")) >= polls + 10; }, "ten more polls")
        .then([&] { after = button("BtnProgram")->isEnabled(); });
    runAutoSetup(script);

    EXPECT_FALSE(window().isWriteMode());
    EXPECT_EQ(was, std::optional<bool>(c.enabledByHand));
    EXPECT_EQ(after, was);
}

// The rows pull in opposite directions: with complete markers a poll that worked out the state
// anew could enable the button, and with none it could disable it. Unchanged in both means the
// poll leaves it alone.
INSTANTIATE_TEST_SUITE_P(ReadOnly, AutoSetupReadOnly,
                         ::testing::Values(ReadOnlyCase{"CompleteMarkersLeaveItDisabled", true, false},
                                           ReadOnlyCase{"NoMarkersLeaveItEnabled", false, true}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(AutoSetupWindow, ClosingTheWindowEndsThePoll)
{
    LoopScript script;
    script.waitUntil([this] { return sent().count(QStringLiteral("D")) >= 5; }, "five polls")
        .then([this] { window().close(); });
    runAutoSetup(script);
    waitFor([this] { return !window().isVisible(); }, 2000);
    // Taken once the window is gone, so lines sent while it was closing do not count against the
    // silence checked below.
    const qsizetype sentAtClose = sent().size();
    QTest::qWait(200);

    EXPECT_FALSE(poller().isRunning());
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(window().owner().isClosed());
    EXPECT_EQ(sent().size(), sentAtClose) << "nothing more goes to the sensor";
    EXPECT_FALSE(window().check().isActive()) << "no watchdog check for a closed window";
}

TEST_F(AutoSetupWindow, ARotarySensorShowsItsCaptionsAndNoCentre)
{
    // This changes the simulated sensor alone; the window learns of the new type through the
    // detection chosen next.
    sensor().setType("AAD");
    choose("DetectSensor1");
    // An empty script is enough, as the captions and the hidden label are checked after the run.
    runAutoSetup(LoopScript());
    EXPECT_EQ(button("BtnSetMin")->text(), QStringLiteral("Minimum Output Position"));
    EXPECT_EQ(button("BtnSetMax")->text(), QStringLiteral("Maximum Output Position"));
    EXPECT_TRUE(control<QLabel>("Label27")->isHidden());
}

// As a list, the six fields are compared in one check, and a failure prints them.
QStringList identityOf(const SensorIdentity &id)
{
    return {id.Firmware, id.Version, id.Coils, id.TypeCode, id.SensorId, id.TypeName};
}

/// What the link delivered, with its time on the port's clock.
struct Delivery {
    Receiver receiver;
    double atMs;
};

struct SlowRereadCase {
    const char *label;
    /// Detected instead of the four-coil sensor first; empty keeps it.
    const char *typeCode;
    /// The activator's places and the capture buttons clicked there.
    QList<QPair<int, const char *>> captures;
    /// The writes' commands, four characters each.
    QStringList writes;
    // Titles and texts expected after the programming click, since the history is cleared just
    // before it.
    QStringList prompts;
};

// GoogleTest prints a parameter with this operator when a test fails; without it the output would
// be the struct's raw bytes.
std::ostream &operator<<(std::ostream &os, const SlowRereadCase &c)
{
    return os << c.label;
}

class AutoSetupSlowSensor : public AutoSetupWindow, public ::testing::WithParamInterface<SlowRereadCase> {};

// A sensor that answers each line a quarter of a second later: programming
// takes its writes and re-reads as they come, each with a time-out of its
// own, and the poll goes on afterwards.
TEST_P(AutoSetupSlowSensor, ProgramSensorsRereadsAreAnswered)
{
    const SlowRereadCase &c = GetParam();
    if (*c.typeCode) {
        sensor().setType(c.typeCode);
        choose("DetectSensor1");
        choose("AllowChanges");
        ASSERT_TRUE(window().isWriteMode());
    }
    // The model's type, identity and caption are noted before programming. A late reply taken for
    // another request would show up as a change in one of them.
    const std::type_info &model = typeid(window().state().sensor());
    const QStringList identity = identityOf(window().state().Identity);
    const QString caption = window().model().caption();
    const int span = window().state().sensor().PositionSpan();
    const bool rotary = window().state().Type.IsRotary;
    // Switched on after the detection above, which therefore runs at full speed; the captures and
    // the programming meet the delay.
    answerAfter(250);

    QList<Delivery> deliveries;
    // The connection ends with this object. Being declared after the list, it is destroyed first,
    // so no packet can be appended to a list that is gone.
    QObject watcher;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &watcher,
                     [this, &deliveries](Receiver r) { deliveries.append({r, port().nowMs()}); });
    QList<SimulatedPort::LineRecord> afterProgramming;
    LoopScript script;
    for (const auto &[position, name] : c.captures) {
        // The expected x is worked out from the model's own span, since the rows use different
        // sensors. With a rotary span of 16384, position 4096 gives 440 / 4 = 110.
        moveTo(script, position, AutoSetupBar::lineX(position, span, rotary, 440));
        click(script, name);
    }
    waitForProgramming(script);
    script
        .then([this] {
            port().clearReceivedLines();
            window().prompts().clearHistory();
            button("BtnProgram")->click();
        })
        .waitUntil(
            [&] {
                // Copied afresh at each look, so the last copy, the one that met the condition, is
                // what the checks after the script work on.
                afterProgramming = port().receivedLines();
                qsizetype rereadAt = -1;
                // Runs to the end without stopping early, because a run can send "C" more than
                // once and the last one counts. Two "D" lines after it show that the poll has
                // resumed.
                for (qsizetype i = 0; i < afterProgramming.size(); ++i) {
                    if (afterProgramming[i].line == "C")
                        rereadAt = i;
                }
                return rereadAt >= 0
                    && std::count_if(afterProgramming.begin() + rereadAt, afterProgramming.end(),
                                     [](const auto &r) { return r.line == "D"; })
                    >= 2;
            },
            "polls after the closing re-read", 15000);
    runAutoSetup(script);

    // The value after the four-character command is cut off, so CalR1999 counts as CalR; this test
    // is about order and completeness.
    QStringList written;
    for (const QString &w : writes())
        written << w.left(4);
    EXPECT_EQ(written, c.writes);
    EXPECT_EQ(titledPrompts(), c.prompts);
    // The closing re-read's "C" was answered, by the configuration reply.
    double lastRequestMs = -1;
    // Finds the time of the last "C", with which the deliveries are compared below. The start
    // value of -1 lies before any time on the port's clock.
    for (const SimulatedPort::LineRecord &r : afterProgramming) {
        if (r.line == "C")
            lastRequestMs = r.atMs;
    }
    // A configuration packet counts only if it came after that last request, so replies to earlier
    // requests cannot stand in for it.
    const bool answered = std::any_of(deliveries.begin(), deliveries.end(), [lastRequestMs](const Delivery &d) {
        return d.receiver == Receiver::ConfigStringPkt && d.atMs > lastRequestMs;
    });
    EXPECT_TRUE(answered) << "the closing re-read's request went unanswered";
    EXPECT_FALSE(window().link().flags().CommsFailed);
    EXPECT_TRUE(window().model().sensorPagesEnabled());
    EXPECT_EQ(typeid(window().state().sensor()), model) << "no fallback model";
    EXPECT_EQ(identityOf(window().state().Identity), identity) << "a reply taken for another";
    EXPECT_EQ(window().model().caption(), caption);
    EXPECT_TRUE(window().isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Latency, AutoSetupSlowSensor,
    ::testing::Values(
        SlowRereadCase{"LinearTravelAndSwitchingPoints",
                       "",
                       {{-3000, "BtnSetMin"},
                        {3000, "BtnSetMax"},
                        {400, "BtnOpenSwitchPoint"},
                        {1000, "BtnClosedSwitchPoint"}},
                       {"CalR", "CalS", "CalH", "CalL"},
                       {}},
        // The rotary travel is written with the configuration requests
        // after each value, and read back with the identity first.
        SlowRereadCase{"RotaryTravel",
                       "AAD",
                       {{4096, "BtnSetMin"}},
                       {"CalR", "CalS", "CalT", "CalB", "CalO"},
                       {"Warning: Both switching points must be defined if they need to be programmed.  Min and "
                        "max set points programmed."}}),
    [](const auto &info) { return std::string(info.param.label); });

struct LimitSetCase {
    const char *label;
    // Pointers to the page's accessors let a row choose its entry field and its button, so the
    // test body is the same for both limits.
    VoltsEntry *(AutoSetupPage::*entry)() const;
    QPushButton *(AutoSetupPage::*button)() const;
    const char *volts;
    const char *command;
};

std::ostream &operator<<(std::ostream &os, const LimitSetCase &c)
{
    return os << c.label;
}

class AutoSetupLimitWrite : public AutoSetupWindow, public ::testing::WithParamInterface<LimitSetCase> {};

// A Set button of the output-limit group writes between two passes of the
// poll: the poll pauses while the write has the link and goes on after it,
// and every reading it shows is the sensor's reply to its own "D".
TEST_P(AutoSetupLimitWrite, ThePollPausesWhileTheWriteHasTheLink)
{
    const LimitSetCase &c = GetParam();
    answerAfter(250);
    QList<qint32> positions;
    QList<SimulatedPort::LineRecord> lines;
    QObject watcher;
    LoopScript script;
    // The activator is in place before the readings are recorded and stays there, so each recorded
    // reading has to be 1000.
    moveTo(script, 1000, 281);
    script
        .then([&] {
            QObject::connect(&window().model(), &SessionModel::liveReadingChanged, &watcher,
                             [&positions](const LiveReading &reading) { positions << reading.Position; });
            // Cleared right before the click, so the lines ahead of the write show how long it had
            // to wait for the link.
            port().clearReceivedLines();
            (autoPage().*c.entry)()->setText(QString::fromLatin1(c.volts));
            (autoPage().*c.button)()->click();
        })
        .waitUntil(
            [&] {
                lines = port().receivedLines();
                // Looks for the first "C" and counts polls from there; before it arrives the
                // search ends at the list's end and the wait goes on.
                const auto request = std::find_if(lines.begin(), lines.end(),
                                                  [](const auto &r) { return r.line == "C"; });
                return request != lines.end()
                    && std::count_if(request, lines.end(), [](const auto &r) { return r.line == "D"; }) >= 3;
            },
            "three polls after the write", 10000);
    runAutoSetup(script);

    QStringList received;
    for (const SimulatedPort::LineRecord &r : lines)
        received << QString::fromLatin1(r.line);
    const qsizetype write = received.indexOf(QRegularExpression(QStringLiteral("Cal.*")));
    // indexOf() gives -1 when no write went out; the message then prints the lines and prompts,
    // which tell what happened instead.
    ASSERT_GE(write, 0) << received.join(QLatin1Char(' ')).toStdString() << " | "
                        << titledPrompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(received[write].startsWith(QLatin1String(c.command))) << received[write].toStdString();
    const qsizetype request = received.indexOf(QStringLiteral("C"), write);
    // Also catches -1, when no configuration request followed the write, before the index is used
    // below.
    ASSERT_GT(request, write);
    EXPECT_EQ(request, write + 1) << "nothing between the write and its configuration request: "
                                  << received.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(received.mid(request).count(QStringLiteral("D")), 3) << "the poll goes on";
    // A poll already under way when the button is clicked may still finish, hence one "D" is
    // allowed before the write.
    EXPECT_LE(received.mid(0, write).count(QStringLiteral("D")), 1)
        << "the write waits for no more than the pass on the wire";
    // Needed for the next check, since two empty lists would compare as equal.
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_EQ(positions, QList<qint32>(positions.size(), 1000)) << "a reply read as another's";
    EXPECT_TRUE(promptTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, AutoSetupLimitWrite,
    ::testing::Values(LimitSetCase{"Top", &AutoSetupPage::EdAnTop2, &AutoSetupPage::BtnSetTop, "3.00", "CalT"},
                      LimitSetCase{"Bottom", &AutoSetupPage::EdAnBot2, &AutoSetupPage::BtnSetBot, "1.00", "CalB"}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
