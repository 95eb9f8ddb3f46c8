// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "AutoSetupPage.h"
#include "ManualSetupPage.h"
#include "SensorLink.h"

#include "VoltsEntry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Prompts are compared as title and text together, so both constants carry the "Error: " title and
// must equal the window's messages character for character.
const QString FailedMessage = QStringLiteral("Error: Interogation failed, check sensor connection.");
const QString LostMessage =
    QStringLiteral("Error: Unable to communicate with sensor.  Check connection, then click Ok.");

} // namespace

using DetectionWindowTest = MainWindowFixture;

// A normal start-up asks for the identity, then the configuration. The first read-out also becomes
// the restore point, so both texts are equal here.
TEST_F(DetectionWindowTest, StartUpIdentifiesTheSensorAndKeepsARestorePoint)
{
    makeWindow();
    createSimulated();
    window().prompts().setKeepAbove(true); // as the program does while the splash shows
    startUp();

    EXPECT_FALSE(window().prompts().keepAbove()) << "the main window is up: its messages need not stay on top";
    EXPECT_EQ(window().windowTitle(), "VerroLink - 02-Coil 25mm Verro sensor - 02AAB");
    EXPECT_EQ(window().statusPanelText(1), "Firmware: 2410  Version: 0204  ID: 123456");
    EXPECT_EQ(linesReceived(), QStringList({"V", "C"}));
    EXPECT_FALSE(window().state().ConfigText.isEmpty());
    EXPECT_EQ(window().state().RestoreText, window().state().ConfigText);
    EXPECT_TRUE(window().check().isActive());
    EXPECT_EQ(window().activePage(), page("TabSheet6"));
    EXPECT_FALSE(window().model().startingUp());
    EXPECT_TRUE(titledPrompts().isEmpty());
}

TEST_F(DetectionWindowTest, ShortIdentityShowsTheTwentyFiveMillimetreCaption)
{
    makeWindow();
    createSimulated();
    // Set before startUp(), because the form of the identity reply decides the caption and the
    // status text at detection.
    sensor().setShortIdentity(true);
    startUp();

    EXPECT_EQ(window().windowTitle(), "VerroLink - 25mm Verro sensor");
    EXPECT_EQ(window().statusPanelText(1), "Firmware:   Version: 2.04  ID: 123456");
}

TEST_F(DetectionWindowTest, SilentSensorAtStartUpFallsBackWithoutAMessage)
{
    makeWindow();
    createSimulated();
    sensor().faults().silent = true;
    startUp();

    // A missing sensor is no error while the program starts; the same silence after the Detect
    // Sensor menu item is reported, as the next test shows.
    EXPECT_TRUE(titledPrompts().isEmpty());
    ASSERT_NE(window().state().CurrentSensor, nullptr);
    // A fallback sensor model must still be set, so that pages have a scale to work with: 4.2 V
    // over 1023 counts is 0.004105571848 V per count.
    EXPECT_DOUBLE_EQ(window().state().sensor().VoltsPerCount(), 0.004105571848);
    EXPECT_FALSE(item("AllowChanges").isEnabled());
    EXPECT_FALSE(page("TabSheet6")->isEnabled());
    EXPECT_FALSE(page("TabAutoSet")->isEnabled());
    EXPECT_TRUE(window().statusPanelText(1).isEmpty());
    EXPECT_FALSE(window().check().isActive());
    EXPECT_TRUE(window().state().RestoreText.isEmpty());
}

TEST_F(DetectionWindowTest, FailedDetectSensorReportsAndKeepsTheRestorePoint)
{
    makeWindow();
    createSimulated();
    startUp();
    // Kept for comparison: a failed detection must not overwrite or clear what can be restored
    // later, although the menu item is disabled meanwhile.
    const QString restorePoint = window().state().RestoreText;
    sensor().faults().silent = true;

    choose("DetectSensor1");

    EXPECT_EQ(titledPrompts(), QStringList{FailedMessage});
    EXPECT_FALSE(item("AllowChanges").isEnabled());
    EXPECT_FALSE(item("RestoreSettings").isEnabled());
    EXPECT_FALSE(page("TabHealth")->isEnabled());
    EXPECT_TRUE(window().link().flags().CommsFailed);
    EXPECT_EQ(window().state().RestoreText, restorePoint);
}

TEST_F(DetectionWindowTest, DetectSensorInWriteModeReturnsToReadOnly)
{
    makeWindow();
    createSimulated();
    startUp();
    // Write mode is entered first, so the return to read-only is a real change and not the state
    // left by start-up.
    item("AllowChanges").trigger();
    ASSERT_EQ(window().statusPanelText(2), "Write Mode");
    ASSERT_TRUE(page("TabSheet4")->isEnabled());

    choose("DetectSensor1");

    EXPECT_EQ(window().statusPanelText(2), "Read Only Mode");
    EXPECT_FALSE(item("AllowChanges").isChecked());
    EXPECT_FALSE(page("TabSheet4")->isEnabled());
    EXPECT_TRUE(item("AllowChanges").isEnabled());
}

TEST_F(DetectionWindowTest, ReadOutFillsThePagesFromTheSensor)
{
    struct Case {
        QByteArray settings;
        quint16 shift;
        quint16 top;
        const char *shiftText;
        const char *topVolts;
    };
    // ConfigOffset is taken off the raw value: 0x2000 is 8192 and shows 0, 0x1F00 is 7936 and
    // shows -256. The top limit is then scaled by 4.2 V over 1023 counts: 8192 + 512 leaves 512,
    // which gives 2.10 V, and 1023 gives 4.20 V. In the last row nothing is taken off, so 609
    // counts show 2.50 V.
    const Case cases[] = {
        {"CsvCount=500\nConfigOffset=8192\nConfigLen=54\nCalFac=1.0\n", 0x2000, 8192 + 512, "0", "2.10"},
        {"CsvCount=500\nConfigOffset=8192\nConfigLen=54\nCalFac=1.0\n", 0x1F00, 8192 + 1023, "-256", "4.20"},
        {Defaults, 100, 609, "100", "2.50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shiftText);
        // Each row gets a window of its own, since the settings are handed over when it is made;
        // the simulated sensor has to be set up before startUp() reads it.
        makeWindow(c.settings);
        createSimulated();
        sensor().setType("AAA"); // firmware 2400: the two-coil model with 4.2 V full scale
        sensor().config().setParam(SimConfig::Shift, c.shift);
        sensor().config().setParam(SimConfig::TopOutputLimit, c.top);
        startUp();

        // The cast is unchecked, so the page name must belong to this class.
        auto *manual = static_cast<ManualSetupPage *>(page("TabSheet4"));
        auto *autoSetup = static_cast<AutoSetupPage *>(page("TabAutoSet"));
        EXPECT_EQ(manual->EdShift()->text(), c.shiftText);
        EXPECT_EQ(manual->EdTopOutputLimit()->text(), c.topVolts);
        EXPECT_EQ(autoSetup->EdAnTop2()->text(), c.topVolts);
    }
}

TEST_F(DetectionWindowTest, ReversedSwitchSwapsTheMarkers)
{
    makeWindow();
    createSimulated();
    // With 0x20 in the mode byte the sensor reads out as reversed: the two markers and the button
    // trade their names and the menu item is ticked.
    sensor().config().modeByte = 0x20;
    startUp();

    auto *autoSetup = static_cast<AutoSetupPage *>(page("TabAutoSet"));
    EXPECT_EQ(autoSetup->SwitchClosed()->toolTip(), "Open Switch Point");
    EXPECT_EQ(autoSetup->BtnClosedSwitchPoint()->text(), "Open Switch Point");
    EXPECT_EQ(autoSetup->SwitchOpen()->toolTip(), "Closed Switch Point");
    EXPECT_TRUE(item("ReverseSwitch1").isChecked());
}

TEST_F(DetectionWindowTest, RotaryRangeOfZeroShowsCountsInsteadOfFailing)
{
    makeWindow();
    createSimulated();
    sensor().setType("AAD");
    // A range of zero would be a zero divisor in any scaling by range, so the page must show the
    // plain 0 and raise no message.
    sensor().config().setParam(SimConfig::Range, 0);
    startUp();

    auto *manual = static_cast<ManualSetupPage *>(page("TabSheet4"));
    EXPECT_TRUE(window().windowTitle().contains("-Coil Rotary sensor - "));
    EXPECT_EQ(manual->EdRange()->text(), "0");
    EXPECT_TRUE(titledPrompts().isEmpty());
}

TEST_F(DetectionWindowTest, WatchdogStaysQuietWhileTheSensorAnswers)
{
    makeWindow();
    createSimulated();
    startUp();
    // Drops the lines of start-up, so that what is left comes from the waiting time alone.
    port().clearReceivedLines();

    QTest::qWait(2600);

    // One empty line, which is not the same as no line: the watchdog polled once within the 2.6 s
    // and, having its answer, did not repeat.
    EXPECT_EQ(linesReceived(), QStringList{""});
    EXPECT_TRUE(titledPrompts().isEmpty());
    EXPECT_FALSE(window().check().isActive());
    EXPECT_FALSE(window().owner().hasActivity(ActivityKind::Watchdog));
}

// The parameter tells whether another sensor, with another ID, is connected while the message is
// open.
class WatchdogWindowTest : public MainWindowFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(WatchdogWindowTest, LostSensorIsReportedAndDetectedAgain)
{
    const bool replaced = GetParam();
    makeWindow();
    createSimulated();
    startUp();
    // Write mode is on when the sensor falls silent, so the checks below can show that the new
    // detection turns it off.
    item("AllowChanges").trigger();
    const QString restorePoint = window().state().RestoreText;
    sensor().faults().silent = true;
    port().clearReceivedLines();

    QString modeWhenAsked;
    // Runs while the message is being answered, so the sensor replies again before the detection
    // that follows it. Other prompts pass untouched.
    onPrompt = [&](const PromptService::Prompt &prompt) {
        if (!prompt.text.startsWith("Unable"))
            return;
        // The user reconnects a sensor, the same one or another, before pressing OK.
        sensor().faults().silent = false;
        // The changed range makes the new configuration text differ from the old restore point;
        // without it the two outcomes checked below could not be told apart.
        sensor().config().setParam(SimConfig::Range, 1234);
        if (replaced)
            sensor().identity().sensorId = "654321";
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return titledPrompts().contains(LostMessage); }, 4000));
    // The check is active after a detection that succeeded and not after one that failed, so this
    // waits for the new detection to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().check().isActive(); }, 4000));

    // Two unanswered empty polls come before the message, and the identity and configuration
    // queries follow it.
    EXPECT_EQ(linesReceived().mid(0, 4), QStringList({"", "", "V", "C"}));
    const auto &lines = port().receivedLines();
    // The second poll may not follow at once: the sensor gets about half a second before it counts
    // as lost.
    EXPECT_GE(lines[1].atMs - lines[0].atMs, 495.0);
    EXPECT_FALSE(item("AllowChanges").isChecked());
    EXPECT_EQ(window().statusPanelText(2), "Read Only Mode");
    EXPECT_FALSE(window().owner().hasActivity(ActivityKind::Watchdog));
    // The sensor's ID decides. The same sensor keeps the restore point from before the loss, so
    // its earlier settings can still be brought back; another sensor gets a new one from its own
    // configuration, as the old text belongs to a different device.
    if (replaced)
        EXPECT_EQ(window().state().RestoreText, window().state().ConfigText);
    else
        EXPECT_EQ(window().state().RestoreText, restorePoint);
    EXPECT_NE(window().state().ConfigText, restorePoint);
}

// Bool() yields false and true, named Same and Replaced in the test's name.
INSTANTIATE_TEST_SUITE_P(SameOrReplacedSensor, WatchdogWindowTest, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "Replaced" : "Same"); });
