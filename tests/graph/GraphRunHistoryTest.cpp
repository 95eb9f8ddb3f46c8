// SPDX-License-Identifier: GPL-3.0-or-later
// A graph run of hours must not grow the terminal's history: each pass's
// switch reading goes into it and is gone again by the next pass.
#include "GraphDisplay.h"
#include "GraphLoop.h"
#include "GraphPage.h"
#include "MainWindowFixture.h"
#include "TerminalPage.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Runs the graph in the real window for at least five switch replies and compares two counts with
// the terminal's text. One counts replies on the link, the other lines appended to the history.
// Together they show that lines did go in, so an empty text means they were removed again.
class GraphRunHistory : public MainWindowFixture
{
};

TEST_F(GraphRunHistory, StaysEmptyPassByPass)
{
    start();
    showPage("TabSheet6");
    QObject context;
    int readings = 0;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &context,
                     [&readings](Receiver receiver, const QByteArray &) {
                         // The comparison adds 1 for a switch reply and 0 for other packets.
                         readings += receiver == Receiver::CmdResponsePkt;
                     });
    int historyLines = 0;
    QObject::connect(&window().model(), &SessionModel::historyAppended, &context,
                     [&historyLines](const QString &) { ++historyLines; });
    const QPlainTextEdit *history = window().terminalPage().MMresponse();
    GraphLoop &loop = window().graphDisplay().loop();

    QTest::mouseClick(window().graphPage().BtnStartGraph(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&readings] { return readings >= 5; }, 10000));
    EXPECT_TRUE(loop.isRunning());
    // Four, not five: the latest reply may be counted before its line is appended.
    EXPECT_GE(historyLines, 4) << "the switch readings went into the history";
    EXPECT_TRUE(history->toPlainText().isEmpty()) << history->toPlainText().toStdString();

    QTest::mouseClick(window().graphPage().BtnStopGraph(), Qt::LeftButton);
    // The run may still be waiting for a reply when Stop is clicked, so its end is awaited.
    ASSERT_TRUE(QTest::qWaitFor([&loop] { return !loop.isRunning(); }, 5000));
    EXPECT_TRUE(history->toPlainText().isEmpty());
}

} // namespace
