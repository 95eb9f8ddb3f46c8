// SPDX-License-Identifier: GPL-3.0-or-later
#include "LivePageFixture.h"

#include "SensorLink.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class PageSwitching : public LivePageFixture
{
protected:
    /// The started window on a 60 mm sensor, on Graph Display, with nothing
    /// received yet.
    void startOnGraph(const QString &word = {}, const QByteArray &privPword = {})
    {
        makeWindow(privPword + Defaults, word);
        createSimulated("AAA");
        window().show();
        startUp();
        ASSERT_FALSE(window().link().flags().CommsFailed);
        window().prompts().clearHistory();
        port().clearReceivedLines();
    }
};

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
    window().link().flags().CommsFailed = c.commsFailed;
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
    EXPECT_EQ(window().link().checkTimer().isActive(), c.checkTimerAfter);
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
              QStringList(2, QStringLiteral("Info: ") + PageSwitcher::ProductionNotice));
    EXPECT_FALSE(window().link().checkTimer().isActive());
}

TEST_F(PageSwitching, GraphDisplayClearsTheSwitchStateAndRestartsTheWatchdog)
{
    startOnGraph();
    clickTab("TabSheet5");
    window().flags().GraphRunning = true;
    ASSERT_FALSE(window().link().checkTimer().isActive());
    clickTab("TabSheet6");
    EXPECT_TRUE(window().link().checkTimer().isActive());
    EXPECT_FALSE(window().flags().GraphRunning);
}

TEST_F(PageSwitching, APageChangeNestedInTheRereadMovesTheRemainingStepsOn)
{
    // The user leaves Manual Setup for Graph Display during the second the
    // re-read waits: the outer change's remaining steps see Graph Display.
    startOnGraph();
    QTimer::singleShot(300, &window(), [this] { clickTab("TabSheet6"); });
    clickTab("TabSheet4");
    EXPECT_EQ(window().activePage(), page("TabSheet6"));
    EXPECT_TRUE(window().link().checkTimer().isActive());
}

} // namespace
