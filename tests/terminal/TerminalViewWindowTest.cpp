// SPDX-License-Identifier: GPL-3.0-or-later
// The history's view options and the command recall, driven as the user
// drives them: the mnemonics, the check boxes, the keys in the entry.
#include "TerminalFixture.h"

#include "TerminalControls.h"
#include "TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>

namespace {

// Checks that timestamps and byte rows change how the terminal history is displayed and not the
// lines stored, exported or counted, and that sent commands can be stepped through in the entry.
// The pattern recognises a stamped row and captures the text behind the stamp, so it can be
// compared with the plain line. Most tests start a terminal on a simulated sensor, send input
// through key and mouse events and read the rows shown. Those about settings either read them back
// from the window or build a window from them.
const QRegularExpression Stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d (.*)$"));

// The two boxes are looked up through the terminal page on each call, so the helpers keep working
// after a test has replaced its window.
class TerminalView : public TerminalFixture
{
protected:
    QCheckBox *timestamps() { return terminal().ChkTimestamps(); }
    QCheckBox *hexadecimal() { return terminal().ChkHexadecimal(); }

    /// Alt and the letter, as the user presses them; the box toggles.
    void pressMnemonic(Qt::Key key, QCheckBox *box)
    {
        // The state is noted before the key is sent, because the wait looks for a change and not
        // for a fixed value; the same helper can thus switch a box on or off. The key goes to the
        // window, which resolves the mnemonic wherever the focus is.
        const bool before = box->isChecked();
        QTest::keyClick(&window(), key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->isChecked() != before; }, 2000));
    }
};

TEST_F(TerminalView, TimestampsAndBytesAreShownOnRequestAndTheLinesStayAsTheyCame)
{
    startTerminal();
    EXPECT_FALSE(timestamps()->isChecked());
    EXPECT_FALSE(hexadecimal()->isChecked());
    type(QStringLiteral("V"));
    const QStringList plain = history();
    ASSERT_EQ(plain, QStringList({"V", "2410,0204,02AAB,123456"}));

    pressMnemonic(Qt::Key_T, timestamps());
    QStringList shown = history();
    ASSERT_EQ(shown.size(), 2);
    // Rows and plain lines pair up by index here, since a stamp adds no rows. That stops being
    // true once byte rows are shown.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QRegularExpressionMatch match = Stamped.match(shown[i]);
        ASSERT_TRUE(match.hasMatch()) << shown[i].toStdString();
        EXPECT_EQ(match.captured(1), plain[i]);
    }

    pressMnemonic(Qt::Key_B, hexadecimal());
    shown = history();
    // Two lines give three rows: the typed command has no byte row, the reply has one directly
    // beneath it.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(Stamped.match(shown[1]).hasMatch());
    // The reply's bytes as they came, beneath it and clear of the stamp.
    EXPECT_EQ(shown[2].trimmed(),
              QStringLiteral("32 34 31 30 2C 30 32 30 34 2C 30 32 41 41 42 2C 31 32 33 34 35 36 0D  "
                             "2410,0204,02AAB,123456<CR>"));
    // The byte row starts with "32", so the first '3' marks its indent: 12 columns of stamp and
    // three spaces make 15, two further in than the text of a stamped line.
    EXPECT_EQ(shown[2].indexOf(QLatin1Char('3')), QStringLiteral("00:00:00.000   ").size());

    // What comes while the options are on is shown the same way.
    type(QStringLiteral("Piggy/AB12"));
    shown = history();
    // This command gets no reply and so adds a single row to the three already there.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(Stamped.match(shown[3]).captured(1), QStringLiteral("Piggy/AB12"));

    // The export keeps the lines as they came.
    terminal().BtnExcel()->click();
    settle();
    EXPECT_EQ(fileBytes(QDir(tempDir()).filePath(QStringLiteral("verrolink.csv"))),
              QByteArray("V\r\n2410,0204,02AAB,123456\r\nPiggy/AB12\r\n"));

    QTest::mouseClick(timestamps(), Qt::LeftButton);
    QTest::mouseClick(hexadecimal(), Qt::LeftButton);
    EXPECT_EQ(history(), plain + QStringList{"Piggy/AB12"});
}

TEST_F(TerminalView, TheOptionsAreRememberedInTheSettings)
{
    startTerminal();
    // The boxes are switched one at a time and end up reversed, which shows that each writes its
    // own setting and leaves the other's alone.
    QTest::mouseClick(hexadecimal(), Qt::LeftButton);
    EXPECT_FALSE(window().settings().terminalTimestamps());
    EXPECT_TRUE(window().settings().terminalHexadecimal());
    QTest::mouseClick(timestamps(), Qt::LeftButton);
    QTest::mouseClick(hexadecimal(), Qt::LeftButton);
    EXPECT_TRUE(window().settings().terminalTimestamps());
    EXPECT_FALSE(window().settings().terminalHexadecimal());
}

TEST_F(TerminalView, AWindowStartsWithTheOptionsLeftLastTime)
{
    // The options are in the settings text before the window exists, and the boxes are checked
    // right after its creation, without the start-up having run.
    makeWindow(Defaults + "[Terminal]\nTimestamps=true\nHexadecimal=true\n");
    createSimulated("AAB");
    EXPECT_TRUE(window().terminalPage().ChkTimestamps()->isChecked());
    EXPECT_TRUE(window().terminalPage().ChkHexadecimal()->isChecked());
}

TEST_F(TerminalView, TheBoundKeepsTheNewestLinesWithTheirBytes)
{
    startTerminal();
    QTest::mouseClick(hexadecimal(), Qt::LeftButton);
    // The limit counts lines, not rows. Two exchanges make four lines, so the oldest is dropped
    // and three remain; with a byte row under both replies they fill five rows.
    terminal().setHistoryLimit(3);
    type(QStringLiteral("V"));
    type(QStringLiteral("V"));
    // The first "V" has gone; its reply stays with its bytes.
    const QString reply = QStringLiteral("2410,0204,02AAB,123456");
    const QStringList shown = history();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0], reply);
    EXPECT_TRUE(shown[1].endsWith(QLatin1String("123456<CR>")));
    EXPECT_EQ(shown[2], QStringLiteral("V"));
    EXPECT_EQ(shown[3], reply);
    EXPECT_EQ(shown[4], shown[1]);
    EXPECT_EQ(terminal().historyLines(), QStringList({reply, "V", reply}));
}

using CommandRecallWindow = TerminalFixture;

// The command sent twice in a row takes one step in the recall, so the second Up already reaches
// "V", and a further Up stays on that oldest entry. Down past the newest brings back the unsent
// "C". Escape empties the entry instead of restoring the draft and puts the recall back at its
// end, so the next Up gives the newest command again.
TEST_F(CommandRecallWindow, UpUpDownEscapeInTheEntry)
{
    startTerminal();
    type(QStringLiteral("V"));
    type(QStringLiteral("Piggy/AB12"));
    type(QStringLiteral("Piggy/AB12"));
    QLineEdit *entry = terminal().EDCentry();
    QTest::keyClicks(entry, QStringLiteral("C"));
    // Taken before the first recall key, so any line sent by stepping would make the later
    // comparison differ.
    const QStringList sent = linesReceived();

    QTest::keyClick(entry, Qt::Key_Up);
    EXPECT_EQ(entry->text(), QStringLiteral("Piggy/AB12"));
    QTest::keyClick(entry, Qt::Key_Up);
    EXPECT_EQ(entry->text(), QStringLiteral("V"));
    QTest::keyClick(entry, Qt::Key_Up);
    EXPECT_EQ(entry->text(), QStringLiteral("V"));
    QTest::keyClick(entry, Qt::Key_Down);
    EXPECT_EQ(entry->text(), QStringLiteral("Piggy/AB12"));
    QTest::keyClick(entry, Qt::Key_Down);
    EXPECT_EQ(entry->text(), QStringLiteral("C"));
    QTest::keyClick(entry, Qt::Key_Up);
    QTest::keyClick(entry, Qt::Key_Escape);
    EXPECT_EQ(entry->text(), QString());
    // Stepping sends nothing; the window stays open.
    settle();
    EXPECT_EQ(linesReceived(), sent);
    EXPECT_TRUE(window().isVisible());

    // A recalled command is sent as typed.
    QTest::keyClick(entry, Qt::Key_Up);
    QTest::keyClick(entry, Qt::Key_Return);
    settle();
    EXPECT_EQ(history().constLast(), QStringLiteral("Piggy/AB12"));
}

TEST_F(CommandRecallWindow, TheCommandsAreThereAgainAfterARestart)
{
    startTerminal();
    type(QStringLiteral("V"));
    type(QStringLiteral("Piggy/AB,12"));
    EXPECT_EQ(window().settings().terminalCommands(), QStringList({"V", "Piggy/AB,12"}));
    // Read while the first window is still open, so the commands must have been saved as they were
    // sent and not on closing. The comma in the second one checks that a list stored in the
    // settings is not split at it.
    const QByteArray kept = fileBytes(userFile().path());

    // The next run, on the settings this one left.
    makeWindow(kept);
    createSimulated("AAB");

    // The list is compared before the window is shown or started up: it has to come from the
    // settings alone.
    EXPECT_EQ(window().terminalHandlers().commands().recall().commands(), QStringList({"V", "Piggy/AB,12"}));
    window().show();
    startUp();
    item("AllowChanges").trigger();
    showPage("TabSheet5");
    QTest::keyClick(terminal().EDCentry(), Qt::Key_Up);
    EXPECT_EQ(terminal().EDCentry()->text(), QStringLiteral("Piggy/AB,12"));
}

} // namespace
