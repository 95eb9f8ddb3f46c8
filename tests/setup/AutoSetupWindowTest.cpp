// SPDX-License-Identifier: GPL-3.0-or-later
#include "LivePageFixture.h"

#include "ImageBox.h"
#include "SensorLink.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

namespace {

/// A four-coil sensor, whose live reading is its position exactly (position
/// span 7200 on the 440-pixel bar: x = 220 + 440 × position / 7200, truncated),
/// with output limits 200 and 800 counts and no output offset.
class AutoSetupWindow : public LivePageFixture
{
protected:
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

    void click(LoopScript &script, const char *name)
    {
        script.then([this, name] { button(name)->click(); });
    }

    /// Minimum at -3000 and maximum at 3000: with the limits 200 and 800 the
    /// travel's range is 0x1999 and its shift 0x9388.
    void captureTravel(LoopScript &script)
    {
        moveTo(script, -3000, 37);
        click(script, "BtnSetMin");
        moveTo(script, 3000, 403);
        click(script, "BtnSetMax");
    }

    /// Low point at 400 (x 244), high point at 1000 (x 281).
    void captureSwitchingPoints(LoopScript &script)
    {
        moveTo(script, 400, 244);
        click(script, "BtnOpenSwitchPoint");
        moveTo(script, 1000, 281);
        click(script, "BtnClosedSwitchPoint");
    }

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
            pollsWhileActive = sent().size();
            clickTab("TabSheet6");
        });
    runAutoSetup(script);

    EXPECT_GE(pollsWhileActive, 20);
    // Nothing but "D" went out while the page was active.
    EXPECT_EQ(sent().mid(0, pollsWhileActive), QStringList(pollsWhileActive, QStringLiteral("D")));
    const qsizetype afterLeaving = sent().count(QStringLiteral("D"));
    QTest::qWait(200);
    EXPECT_EQ(sent().count(QStringLiteral("D")), afterLeaving);
    EXPECT_FALSE(poller().isRunning());
}

TEST_F(AutoSetupWindow, TheLineFollowsTheActivator)
{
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
    bool accepted;
    const char *notice;
};

class AutoSetupCaptureOrder : public AutoSetupWindow, public ::testing::WithParamInterface<CaptureOrderCase>
{
protected:
    /// The marker a capture button places and the value it stores.
    struct Capture {
        bool shown;
        int markerX;
        qint32 value;
        bool operator==(const Capture &) const = default;
    };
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
    script.then([&] {
        window().prompts().clearHistory();
        before = captured(second);
    });
    click(script, c.secondButton);
    script.then([&] { after = captured(second); });
    runAutoSetup(script);

    // Set points sit 9 pixels right of the line, the high switching point 7.
    const int offset = second == QLatin1String("BtnClosedSwitchPoint") ? 7 : 9;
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
    EXPECT_EQ(marker("MinSetPoint")->x(), 37 + 9);
    EXPECT_EQ(marker("SwitchClosed")->x(), 281 + 7);
    EXPECT_EQ(handlers().CapturedMin(), -3000);
    EXPECT_EQ(handlers().CapturedHighSwitch(), 1000);
}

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
    script.then([&] {
        port().clearReceivedLines();
        button("BtnProgram")->click();
        first = commandsReceived();
        port().clearReceivedLines();
        button("BtnProgram")->click();
        second = commandsReceived();
    });
    runAutoSetup(script);

    const QStringList lines = linesOf(first);
    EXPECT_EQ(lines, QStringList({"CalR1999", "CalS9388", "CalH83E8", "CalL8190", "C"}));
    ASSERT_EQ(first.size(), 5);
    for (int i = 1; i < 4; ++i)
        EXPECT_GE(first[i].atMs - first[i - 1].atMs, 200.0) << lines[i].toStdString();
    EXPECT_GE(first[4].atMs - first[3].atMs, 1000.0) << "the re-read waits a second";

    const QStringList again = linesOf(second);
    EXPECT_EQ(again.filter(QStringLiteral("CalH")), QStringList{"CalH83E8"});
    EXPECT_EQ(again.filter(QStringLiteral("CalL")), QStringList{"CalL8190"});
    EXPECT_TRUE(promptTexts().isEmpty());
    EXPECT_TRUE(window().isEnabled());
    EXPECT_FALSE(window().flags().ProgrammingBusy);
}

TEST_F(AutoSetupWindow, MissingSwitchingPointsAreAWarningAfterTheTravelIsWritten)
{
    LoopScript script;
    captureTravel(script);
    waitForProgramming(script);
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
    bool enabledAfterClearing = true;
    LoopScript script;
    captureSwitchingPoints(script);
    waitForProgramming(script);
    script.then([&] {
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
            choose("AllowChanges");
            if (c.enabledByHand)
                button("BtnProgram")->setEnabled(true);
            was = button("BtnProgram")->isEnabled();
            polls = sent().count(QStringLiteral("D"));
        })
        .waitUntil([&] { return sent().count(QStringLiteral("D")) >= polls + 10; }, "ten more polls")
        .then([&] { after = button("BtnProgram")->isEnabled(); });
    runAutoSetup(script);

    EXPECT_FALSE(window().isWriteMode());
    EXPECT_EQ(was, std::optional<bool>(c.enabledByHand));
    EXPECT_EQ(after, was);
}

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

    EXPECT_FALSE(poller().isRunning());
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(window().flags().AutoSetupStop);
    EXPECT_FALSE(window().link().checkTimer().isActive()) << "no watchdog check for a closed window";
}

TEST_F(AutoSetupWindow, ARotarySensorShowsItsCaptionsAndNoCentre)
{
    sensor().setType("AAD");
    choose("DetectSensor1");
    runAutoSetup(LoopScript());
    EXPECT_EQ(button("BtnSetMin")->text(), QStringLiteral("Minimum Output Position"));
    EXPECT_EQ(button("BtnSetMax")->text(), QStringLiteral("Maximum Output Position"));
    EXPECT_TRUE(control<QLabel>("Label27")->isHidden());
}

} // namespace
