// SPDX-License-Identifier: GPL-3.0-or-later
#include "LivePageFixture.h"

#include "GraphDisplay.h"
#include "GraphRun.h"
#include "GraphPage.h"
#include "RadioGroup.h"
#include "SensorLink.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class PageSwitching : public LivePageFixture
{
protected:
    /// The started window on a 60 mm sensor, on Graph Display, with nothing
    /// received yet.
    void startOnGraph(const QString &word = {}, const QByteArray &privPword = {})
    {
        // The extra settings line goes in front of the defaults, so it must end with its own line
        // break.
        makeWindow(privPword + Defaults, word);
        createSimulated("AAA");
        window().show();
        startUp();
        // A failed start would change what the page changes do, since the re-read depends on this
        // flag.
        ASSERT_FALSE(window().link().flags().CommsFailed);
        // Prompts and lines of the start are dropped, so that a test sees only what its own page
        // changes cause.
        window().prompts().clearHistory();
        port().clearReceivedLines();
    }
};

// A page to enter, whether communication had failed before, and what must follow: a re-read or
// none, and the check timer running or not.
struct RereadCase {
    const char *label;
    const char *page;
    bool commsFailed;
    bool reread;
    bool checkTimerAfter;
};

class PageSwitchingReread : public PageSwitching, public ::testing::WithParamInterface<RereadCase> {};

TEST_P(PageSwitchingReread, ReadsTheConfigurationASecondAfterEnteringThePage)
{
    const RereadCase &c = GetParam();
    startOnGraph();
    if (c.commsFailed)
        window().link().reportFailure();
    else
        window().link().clearFailure();
    entry("EdRange")->setText(QStringLiteral("123"));
    const double clickedAt = port().nowMs();

    clickTab(c.page);

    const auto &lines = port().receivedLines();
    if (c.reread) {
        ASSERT_EQ(sent(), QStringList{"C"});
        EXPECT_GE(lines.first().atMs - clickedAt, 1000.0);
        EXPECT_EQ(entry("EdRange")->text(), QStringLiteral("1000")) << "the read-out is shown again";
        EXPECT_FALSE(red(entry("EdRange")));
    } else {
        EXPECT_TRUE(sent().isEmpty());
    }
    EXPECT_EQ(window().check().isActive(), c.checkTimerAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageSwitchingReread,
    ::testing::Values(RereadCase{"ManualSetup", "TabSheet4", false, true, true},
                      RereadCase{"ManualSetupAfterAFailure", "TabSheet4", true, false, false},
                      RereadCase{"Terminal", "TabSheet5", false, true, false},
                      RereadCase{"TerminalAfterAFailure", "TabSheet5", true, false, false}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(PageSwitching, ProductionShowsItsNoticeEachTimeEvenWithoutASensor)
{
    startOnGraph(QStringLiteral("Sesame"), "PrivPword=Sesame\n");
    ASSERT_TRUE(tabVisible("TabSheet9"));
    sensor().faults().silent = true;
    control<QPlainTextEdit>("REcalData")->setPlainText(QStringLiteral("old report"));

    clickTab("TabSheet9");
    EXPECT_TRUE(control<QPlainTextEdit>("REcalData")->toPlainText().isEmpty());
    clickTab("TabSheet5");
    clickTab("TabSheet9");

    EXPECT_EQ(titledPrompts().filter(QStringLiteral("Info: ")),
              QStringList(2, QStringLiteral("Info: ") + PageChange::ProductionNotice));
    EXPECT_FALSE(window().check().isActive());
}

TEST_F(PageSwitching, GraphDisplayClearsTheSwitchStateAndRestartsTheWatchdog)
{
    startOnGraph();
    GraphRun &run = window().session().graphRun();
    window().graphPage().BtnStartGraph()->click();
    ASSERT_TRUE(waitFor([&run] { return run.isRunning(); }));
    clickTab("TabSheet5");
    EXPECT_FALSE(run.isRunning()) << "leaving the page ends the run";
    ASSERT_FALSE(window().check().isActive());
    window().graphPage().RgSwitchStatus()->setItemIndex(0);

    clickTab("TabSheet6");
    EXPECT_TRUE(window().check().isActive());
    EXPECT_EQ(window().graphPage().RgSwitchStatus()->itemIndex(), -1);
    EXPECT_FALSE(run.isRunning());
}

TEST_F(PageSwitching, ANewerPageChangeSupersedesTheRereadOfAnOlderOne)
{
    // The user leaves Manual Setup for Graph Display during the second the
    // re-read waits: the older change ends there, reading nothing, and the
    // newer one's steps are those of Graph Display.
    startOnGraph();
    PageControl &pages = window().pageControl();
    const QPoint graphTab = pages.tabBar()->tabRect(pages.indexOf(page("TabSheet6"))).center();
    // Armed before the first click because clickTab returns only after the page change is done.
    // The timer fires from the event loop during that wait, 300 ms into the second, while the
    // re-read is still to come.
    QTimer::singleShot(300, &window(), [&pages, graphTab] {
        QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, graphTab);
    });
    clickTab("TabSheet4");
    // The page clicked last wins, although the older change was started by the call that has just
    // returned.
    EXPECT_EQ(window().activePage(), page("TabSheet6"));
    EXPECT_TRUE(window().check().isActive());
    EXPECT_TRUE(sent().isEmpty()) << "the superseded re-read sends nothing";
}

} // namespace
