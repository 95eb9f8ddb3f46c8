// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "ManualSetupPage.h"
#include "SensorSession.h"
#include "SensorLink.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

/// The pages' tabs on the started window, as the user meets them.
class PageTabs : public MainWindowFixture
{
protected:
    // Builds the window, puts it on a simulated sensor of the given type and starts it. privPword
    // goes in front of the default settings and word is passed to makeWindow(): with "Sesame" in
    // both the window ends up in advanced mode, with "nope" against "Sesame" it does not.
    void startOn(const QByteArray &typeCode, const QString &word = {}, const QByteArray &privPword = {})
    {
        makeWindow(privPword + Defaults, word);
        createSimulated(typeCode);
        window().show();
        startUp();
        ASSERT_FALSE(window().link().flags().CommsFailed);
        // What the start itself announced is dropped, so a test sees only the prompts it causes.
        window().prompts().clearHistory();
    }

    QString activeName() { return window().activePage()->objectName(); }
};

struct CycleCase {
    const char *label;
    Qt::Key key;
    bool advanced;
    const char *expected;
};

class PageTabsCycle : public PageTabs, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(PageTabsCycle, FromTheTerminalTheNextPageIsProductionOnlyInAdvancedMode)
{
    const CycleCase &c = GetParam();
    startOn("AAB", QStringLiteral("Sesame"), c.advanced ? "PrivPword=Sesame\n" : "PrivPword=nope\n");
    ASSERT_EQ(window().isAdvancedMode(), c.advanced);
    showPage("TabSheet5");
    // Created after the terminal page is shown, so the count of 1 below belongs to the key press
    // alone.
    QSignalSpy userChanges(&window(), &TFrmMain::pageChangedByUser);

    // The key goes to the page and not to the window, so the page change has to work from inside
    // the terminal page.
    QTest::keyClick(page("TabSheet5"), c.key, Qt::ControlModifier);
    settle();

    EXPECT_EQ(activeName(), QString::fromLatin1(c.expected));
    EXPECT_EQ(userChanges.count(), 1);
    // Production calibration is announced only where the page is reached.
    EXPECT_EQ(promptTexts().contains(PageChange::ProductionNotice), c.advanced);
}

// Both keys must lead to the same page in a given mode: TabSheet6 in user mode, TabSheet9 in
// advanced mode.
INSTANTIATE_TEST_SUITE_P(
    Keys, PageTabsCycle,
    ::testing::Values(CycleCase{"CtrlTabUserMode", Qt::Key_Tab, false, "TabSheet6"},
                      CycleCase{"CtrlPageDownUserMode", Qt::Key_PageDown, false, "TabSheet6"},
                      CycleCase{"CtrlTabAdvancedMode", Qt::Key_Tab, true, "TabSheet9"},
                      CycleCase{"CtrlPageDownAdvancedMode", Qt::Key_PageDown, true, "TabSheet9"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(PageTabs, ManualSetupOpensInReadOnlyModeWithItsControlsDisabled)
{
    startOn("AAA");
    ASSERT_FALSE(window().isWriteMode());
    // Drops the lines of the start, so the single "C" expected at the end can only come from
    // opening the page.
    port().clearReceivedLines();

    clickTab("TabSheet4");

    EXPECT_EQ(activeName(), QStringLiteral("TabSheet4"));
    EXPECT_FALSE(page("TabSheet4")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("BtnSetRange")->isEnabled());
    EXPECT_EQ(entry("EdRange")->text(), QStringLiteral("1000")) << "the values can be read";
    // The page change re-read the configuration for it.
    EXPECT_EQ(sent(), QStringList{"C"});
}

TEST_F(PageTabs, AFailedDetectionKeepsTheActivePage)
{
    startOn("AAB");
    for (const char *name : {"TabSheet6", "TabHealth"}) {
        SCOPED_TRACE(name);
        showPage(name);
        // A silent sensor makes the detection fail. The fault is lifted further down, so the first
        // round ends with a detected sensor and the second starts from enabled pages.
        sensor().faults().silent = true;
        choose("DetectSensor1");
        EXPECT_EQ(activeName(), QString::fromLatin1(name));
        EXPECT_FALSE(page("TabSheet6")->isEnabled());
        EXPECT_FALSE(page("TabAutoSet")->isEnabled());
        EXPECT_FALSE(page("TabHealth")->isEnabled());
        // A failed detection greys the page but leaves its tab in place; the tab goes only when a
        // type without that page is detected.
        EXPECT_TRUE(tabVisible("TabHealth"));
        sensor().faults().silent = false;
        choose("DetectSensor1");
        EXPECT_EQ(activeName(), QString::fromLatin1(name));
        EXPECT_TRUE(page("TabSheet6")->isEnabled());
    }
}

TEST_F(PageTabs, ADisabledPageCanBeOpenedAndStaysGreyed)
{
    startOn("AAB");
    sensor().faults().silent = true;
    choose("DetectSensor1");
    clickTab("TabAutoSet");
    EXPECT_EQ(activeName(), QStringLiteral("TabAutoSet"));
    EXPECT_FALSE(page("TabAutoSet")->isEnabled());
}

TEST_F(PageTabs, ATabHiddenByADetectionMovesThePageWithoutThePageHandler)
{
    startOn("AAB");
    showPage("TabHealth");
    QSignalSpy userChanges(&window(), &TFrmMain::pageChangedByUser);
    sensor().setType("AAA"); // no Health Check page for this type
    port().clearReceivedLines();

    choose("DetectSensor1");

    EXPECT_FALSE(tabVisible("TabHealth"));
    EXPECT_NE(activeName(), QStringLiteral("TabHealth"));
    EXPECT_EQ(userChanges.count(), 0);
    // Nothing beyond the detection itself went to the sensor.
    EXPECT_EQ(sent(), QStringList({"V", "C"}));
    // A page whose tab is hidden cannot be activated by code either: the call returns false.
    EXPECT_FALSE(window().setActivePage(page("TabHealth")));
}

} // namespace
