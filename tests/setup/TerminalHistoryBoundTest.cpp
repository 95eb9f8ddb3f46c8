// SPDX-License-Identifier: GPL-3.0-or-later
// The live polls echo the last written command into the terminal history at
// every reply; the history keeps only its newest lines.
#include "LivePageFixture.h"

#include "TerminalPage.h"
#include "VoltsEntry.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace {

QStringList historyLines(const QPlainTextEdit &memo)
{
    QStringList out;
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

using TerminalHistoryBound = LivePageFixture;

TEST_F(TerminalHistoryBound, HealthPollsAfterAWriteOnAutoSetupKeepOnlyTheNewestLines)
{
    start("AAB");
    QPlainTextEdit &memo = *window().terminalPage().MMresponse();
    EXPECT_EQ(TerminalPage::HistoryLines, 10000);

    // A parameter written on the Auto Setup page stays the command text.
    QString written;
    LoopScript write;
    write.waitUntil([this] { return sent().count(QStringLiteral("D")) >= 3; }, "three polls").then([&] {
        autoPage().EdAnBot2()->setText(QStringLiteral("1.00"));
        autoPage().BtnSetBot()->click();
        settle();
        written = window().model().commandText();
    });
    runAutoSetup(write);
    ASSERT_TRUE(written.startsWith(QStringLiteral("CalB"))) << written.toStdString();

    constexpr int Bound = 50;
    window().terminalPage().setHistoryLimit(Bound);
    qsizetype pollsBefore = 0;
    QStringList kept;
    QStringList keptForExport;
    LoopScript polls;
    polls.waitUntil([&] { return memo.blockCount() >= 10; }, "ten echoes")
        .then([&] {
            // The oldest line from here on; it must scroll out.
            window().model().appendHistory(QStringLiteral("oldest"));
            pollsBefore = sent().count(QStringLiteral("D"));
        })
        .waitUntil([&] { return sent().count(QStringLiteral("D")) >= pollsBefore + 3 * Bound; },
                   "three histories' worth of polls", 30000)
        .then([&] {
            kept = historyLines(memo);
            keptForExport = window().terminalPage().historyLines();
        });
    runHealth(polls);

    EXPECT_EQ(kept.size(), Bound);
    EXPECT_EQ(kept, QStringList(Bound, written)) << "every poll's echo, the newest kept";
    EXPECT_EQ(keptForExport, kept);
}

} // namespace
