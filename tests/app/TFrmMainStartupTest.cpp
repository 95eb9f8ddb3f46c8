// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "TFrmComms.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Starts the main window on fake serial ports and checks what a user would notice: the status
// panels, the title, the visible tabs, the prompts and the port kept for later. A test first hands
// the settings text to makeWindow, then calls create with the port numbers that exist and, if
// needed, those that are busy. The port is opened inside create, so signal spies are attached
// between the two calls. Tests of page changes and closing then call startUp, which runs the first
// detection. The parameterised suites cover faulty settings, the choice of advanced mode and the
// state left after closing.
class MainWindowStartup : public MainWindowFixture {};

TEST_F(MainWindowStartup, OpensThePortAndShowsItsSettings)
{
    // The stored port goes in front of the shared defaults. Port 3 is in the list given to create
    // below and is not busy, so it is opened directly.
    makeWindow("Comport=3\n" + Defaults);
    QSignalSpy opened(&window(), &TFrmMain::portOpened);
    ASSERT_TRUE(create({1, 3}));
    EXPECT_EQ(opened.count(), 1);
    // The text is compared whole, with its leading blank: port name, 8, None, 1 and the speed
    // 19200.
    EXPECT_EQ(window().statusPanelText(0), QStringLiteral(" COM3 8 None 1 19200"));
    EXPECT_EQ(window().keptPortNumber(), 3);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("VerroLink - User mode"));
    EXPECT_TRUE(window().prompts().history().isEmpty());
    EXPECT_DOUBLE_EQ(window().state().CalFac, 1.0);
}

TEST_F(MainWindowStartup, ProbedPortIsKeptForTheSetupDialog)
{
    makeWindow(Defaults);
    // Port 1 exists but is busy, as it stands in both lists, so the search has to move on to port
    // 2. The setup dialog must be offered the port really opened.
    ASSERT_TRUE(create({1, 2}, {1}));
    EXPECT_EQ(window().keptPortNumber(), 2);
    EXPECT_EQ(window().statusPanelText(0), QStringLiteral(" COM2 8 None 1 19200"));
}

TEST_F(MainWindowStartup, NoWorkingPortEndsTheStart)
{
    makeWindow("Comport=3\n" + Defaults);
    QSignalSpy opened(&window(), &TFrmMain::portOpened);
    // The stored port 3 does not exist and the one port that does, 4, is busy. With nothing left
    // to probe, create returns false and the start ends after one message.
    EXPECT_FALSE(create({4}, {4}));
    EXPECT_EQ(opened.count(), 0);
    // This has to be an ASSERT: the lines below index the first prompt, which an empty history
    // does not have.
    ASSERT_EQ(window().prompts().history().size(), 1);
    EXPECT_EQ(window().prompts().history()[0].text, QStringLiteral("No working serial port found"));
    EXPECT_EQ(window().prompts().history()[0].title, QStringLiteral("VerroLink"));
}

struct SettingsErrorCase {
    const char *name;
    QByteArray text;
    // The setting whose name the message must contain.
    const char *key;
    // The offset held after the failed read. It tells how far reading got, since values taken
    // before the faulty setting stay in the state.
    qint32 configOffset;
};

// WithParamInterface adds just the parameter. The fixture is a gtest Test already, and
// TestWithParam would bring in that base a second time.
class StartupSettingsError : public MainWindowStartup, public ::testing::WithParamInterface<SettingsErrorCase> {};

TEST_P(StartupSettingsError, IsReportedAndSkipsTheModeDecision)
{
    const SettingsErrorCase &c = GetParam();
    // The right word is configured: only the skipped decision keeps user mode.
    makeWindow("PrivPword=Sesame\n" + c.text, QStringLiteral("Sesame"));
    QSignalSpy opened(&window(), &TFrmMain::portOpened);
    ASSERT_TRUE(create());
    EXPECT_EQ(opened.count(), 1); // detection still follows
    ASSERT_EQ(window().prompts().history().size(), 1);
    EXPECT_TRUE(window().prompts().history()[0].text.contains(QLatin1String(c.key)));
    EXPECT_EQ(window().prompts().history()[0].title, QStringLiteral("VerroLink"));
    // The bare title, without a mode after it, shows that the mode decision did not run. After a
    // decision for user mode it would read "VerroLink - User mode".
    EXPECT_EQ(window().windowTitle(), QStringLiteral("VerroLink"));
    EXPECT_FALSE(window().isAdvancedMode());
    EXPECT_FALSE(tabVisible("TabSheet9"));
    EXPECT_EQ(window().state().ConfigOffset, c.configOffset);
}

// The rows fail at successively later settings. A missing CsvCount stops the read before
// ConfigOffset=7 is taken, so the offset stays 0. A faulty ConfigLen or CalFac comes after it, so
// 7 is already stored.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupSettingsError,
    ::testing::Values(SettingsErrorCase{"CsvCountMissing", "ConfigOffset=7\nConfigLen=54\nCalFac=1.0\n", "CsvCount", 0},
                      SettingsErrorCase{"ConfigLenText", "CsvCount=1\nConfigOffset=7\nConfigLen=x\nCalFac=1.0\n",
                                        "ConfigLen", 7},
                      SettingsErrorCase{"CalFacNotANumber", "CsvCount=1\nConfigOffset=7\nConfigLen=5\nCalFac=one\n",
                                        "CalFac", 7}),
    [](const auto &info) { return std::string(info.param.name); });

struct ModeCase {
    const char *name;
    QByteArray privPword; ///< the whole line, or nothing
    QString word;         ///< the installation's word; empty for none
    // Whether the start must end in advanced mode.
    bool advanced;
};

class AdvancedModeDecision : public MainWindowStartup, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AdvancedModeDecision, ComparesTheExactWord)
{
    const ModeCase &c = GetParam();
    makeWindow(c.privPword + Defaults, c.word);
    ASSERT_TRUE(create());
    EXPECT_EQ(window().isAdvancedMode(), c.advanced);
    EXPECT_EQ(window().windowTitle(), c.advanced ? QStringLiteral("VerroLink - Advanced mode")
                                                 : QStringLiteral("VerroLink - User mode"));
    EXPECT_EQ(tabVisible("TabSheet9"), c.advanced);
    QStringList fileItems;
    // The object names are gathered in menu order, because both the presence of the station item
    // and its place are checked.
    for (const QAction *item : window().findChild<QMenu *>(QStringLiteral("File1"))->actions())
        fileItems << item->objectName();
    EXPECT_EQ(fileItems.contains(QStringLiteral("ProductionStation")), c.advanced)
        << "the station window is for the advanced mode only";
    // In user mode the station item is absent and indexOf gives -1, so its place right after
    // RecordReadings is checked in advanced mode alone.
    if (c.advanced)
        EXPECT_EQ(fileItems.indexOf(QStringLiteral("ProductionStation")), fileItems.indexOf(QStringLiteral("RecordReadings")) + 1);
    // Every visible tab fits the fixed window width.
    window().show();
    // The window is shown before measuring, since the tab rectangles depend on a finished layout.
    const QTabBar *bar = window().pageControl().tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->isTabVisible(i)) {
            EXPECT_LE(bar->tabRect(i).right(), bar->width()) << bar->tabText(i).toStdString();
        }
    }
    // isHidden reads the button's own flag. isVisible would also be false merely because the
    // button's page is not in front.
    EXPECT_EQ(!control("BtnPollDebug")->isHidden(), c.advanced);
    EXPECT_TRUE(window().prompts().history().isEmpty());
}

// One row unlocks the mode. The others differ from it in one respect: the case of a letter, no
// value, no line at all, or an installation without a word, where even a given PrivPword must not
// help.
INSTANTIATE_TEST_SUITE_P(
    Table, AdvancedModeDecision,
    ::testing::Values(ModeCase{"Correct", "PrivPword=Sesame\n", QStringLiteral("Sesame"), true},
                      ModeCase{"OtherCase", "PrivPword=sesame\n", QStringLiteral("Sesame"), false},
                      ModeCase{"Empty", "PrivPword=\n", QStringLiteral("Sesame"), false},
                      ModeCase{"Absent", "", QStringLiteral("Sesame"), false},
                      ModeCase{"NoWordConfigured", "PrivPword=Sesame\n", QString(), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowStartup, AllowChangesSwitchesTheWriteMode)
{
    makeWindow(Defaults);
    ASSERT_TRUE(create());
    QAction &allow = item("AllowChanges");
    QWidget *manual = page("TabSheet4");
    // The tab and its page are enabled separately: the page goes grey in read-only mode while its
    // tab can still be clicked.
    const int manualIndex = window().pageControl().indexOf(manual);
    // Checks everything that follows the write mode in one place, so that the start, the switch on
    // and the switch off are held to the same list.
    const auto expectMode = [&](bool write) {
        EXPECT_EQ(window().statusPanelText(2), write ? QStringLiteral("Write Mode") : QStringLiteral("Read Only Mode"));
        EXPECT_EQ(manual->isEnabled(), write);
        EXPECT_TRUE(window().pageControl().isTabEnabled(manualIndex)) << "the page can always be opened";
        EXPECT_EQ(item("RestoreSettings").isEnabled(), write);
        EXPECT_EQ(item("Program1").isEnabled(), write);
        for (const char *name : {"EDCentry", "Panel32", "GrpAutoSetup", "BtnProgram"}) {
            // Their own state: a page may hold a whole panel disabled until a sensor is known.
            QWidget *w = control(name);
            ASSERT_NE(w, nullptr);
            // isEnabledTo the parent leaves disabled ancestors out of account and so gives the
            // control's own state.
            EXPECT_EQ(w->isEnabledTo(w->parentWidget()), write) << name;
        }
    };
    // The window starts in read-only mode, before the menu item is touched.
    expectMode(false);
    allow.trigger();
    EXPECT_TRUE(allow.isChecked());
    expectMode(true);
    allow.trigger();
    EXPECT_FALSE(allow.isChecked());
    expectMode(false);
}

TEST_F(MainWindowStartup, LeavingWriteModeKeepsTheUserOnManualSetup)
{
    makeWindow(Defaults);
    ASSERT_TRUE(create());
    QWidget *manual = page("TabSheet4");
    // The mode is set directly here, without the menu item, to isolate what it does to the page in
    // front.
    window().ApplyAccessMode(true);
    window().setActivePage(manual);
    window().ApplyAccessMode(false);
    EXPECT_EQ(window().activePage(), manual);
    EXPECT_FALSE(manual->isEnabled());
    // The user may leave and come back to read the values.
    window().setActivePage(page("TabSheet5"));
    // The page is still disabled, yet the change to it must be accepted and not refused.
    EXPECT_TRUE(window().setActivePage(manual));
    EXPECT_EQ(window().activePage(), manual);
}

TEST_F(MainWindowStartup, OnlyTheUsersPageChangeRunsThePageHandler)
{
    makeWindow(Defaults);
    ASSERT_TRUE(create());
    // The fake port never answers; its time-outs need not take seconds.
    window().link().setReplyTimeout(std::chrono::milliseconds(30));
    QSignalSpy userChanges(&window(), &TFrmMain::pageChangedByUser);
    window().setActivePage(page("TabSheet5"));
    // No sensor answers the fake port: the first detection fails quietly.
    startUp();
    // Two changes have happened by now, the explicit one to TabSheet5 and the one to TabSheet6
    // during startUp. Both came from the program, so neither is reported as the user's.
    EXPECT_EQ(userChanges.count(), 0);
    EXPECT_EQ(window().activePage()->objectName(), QStringLiteral("TabSheet6"));
    EXPECT_FALSE(window().model().startingUp());

    // A click on a tab is the user's change.
    window().show();
    clickTab("TabSheet5");
    EXPECT_EQ(window().activePage()->objectName(), QStringLiteral("TabSheet5"));
    EXPECT_EQ(userChanges.count(), 1);
}

struct CloseCase {
    const char *name;
    bool portChanging;
    /// A detection waits for its reply when the window is closed.
    bool detecting;
    // The port number expected in the user's file after closing. Port 2 was opened in place of the
    // stored 1, so a normal close saves 2, while an unfinished port change leaves 1 untouched.
    QString savedPort;
};

class MainWindowClose : public MainWindowStartup, public ::testing::WithParamInterface<CloseCase>
{
protected:
    /// Comms, Setup, Set on the port in use, whose detection fails: the
    /// port change stays unfinished.
    void failAPortChange()
    {
        choose("Setup1");
        ASSERT_TRUE(window().comms()->isVisible());
        for (QListWidgetItem *entry : window().comms()->Comport()->findItems(QStringLiteral("COM2"), Qt::MatchExactly))
            entry->setSelected(true);
        QTest::mouseClick(window().comms()->SetComms(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(window().comms()->isPortChanging());
    }
};

TEST_P(MainWindowClose, EndsEveryActivityAndSavesThePortUnlessChanging)
{
    // The stored port is busy, so port 2 is probed and opened.
    makeWindow("Comport=1\n" + Defaults);
    ASSERT_TRUE(create({1, 2}, {1}));
    // The first detection and the port change both have to fail for want of a reply, so a short
    // time-out keeps them quick.
    window().link().setReplyTimeout(std::chrono::milliseconds(30));
    window().show();
    startUp();
    if (GetParam().portChanging)
        failAPortChange();
    // Gives the close a running check to stop.
    window().check().start();
    if (GetParam().detecting) {
        // A reply that never comes.
        window().link().setReplyTimeout(ExchangeRequest::DefaultTimeout);
        item("DetectSensor1").trigger();
        // Triggering the item only asks for a detection. Closing has to wait until the line has a
        // holder, or the row would test an idle window.
        ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().holder() != nullptr; }, 2000));
    }

    window().close();

    EXPECT_EQ(window().windowTitle(), QStringLiteral("VerroLink Closing..."));
    EXPECT_FALSE(window().check().isActive());
    EXPECT_TRUE(window().owner().isClosed());
    // Closing ends in a later turn of the event loop: the title, the check and the owner change at
    // once, while isClosed may take up to the grace period.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().isClosed(); }, int(TFrmMain::CloseGrace.count())));
    EXPECT_TRUE(window().owner().isIdle());
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(userFile().readValue(QStringLiteral("Comport")), GetParam().savedPort);
}

INSTANTIATE_TEST_SUITE_P(Table, MainWindowClose,
                         ::testing::Values(CloseCase{"NothingRunning", false, false, QStringLiteral("2")},
                                           CloseCase{"DetectionRunning", false, true, QStringLiteral("2")},
                                           CloseCase{"PortChanging", true, true, QStringLiteral("1")}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
