// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalFixture.h"

#include "SensorSession.h"
#include "TerminalCommands.h"

#include <QApplication>

namespace {

// Besides being compared with the history, this text is counted in it by the partial debug test to
// decide when the sensor speaks again, so it must match the program's wording exactly.
const QString Timeout = QStringLiteral("Could not process command! (timeout)");
const QString Identity = QStringLiteral("2410,0204,02AAB,123456");
/// Stands for the configuration reply the sensor holds after the command.
const QString Config = QStringLiteral("{config}");

struct CommandRow {
    const char *label;
    QString typed;
    // The sensor gives no reply to anything in this row; the test also shortens the time-out so
    // that the wait stays brief.
    bool silent;
    // Lines in the order the sensor got them, including the "C" that the program sends by itself
    // after a write.
    QStringList received;
    QStringList history;
    QStringList prompts;
    bool commsFailedAfter;
};

std::ostream &operator<<(std::ostream &os, const CommandRow &row)
{
    return os << row.label;
}

// One character is sent and its reply shown. Eight characters, or a text starting with "Piggy",
// are sent and followed by "C", whose reply is shown; "Piggy/" skips that read. Other lengths are
// refused with a prompt, and nothing reaches the sensor or the history: "CalR0400" has eight
// characters and passes, "CalR04000" has nine and does not. On a time-out the one-character
// command is missing from the history, but the eight-character one stays above the time-out line.
const CommandRow CommandRows[] = {
    {"OneCharacterShowsCommandThenReply", "V", false, {"V"}, {"V", Identity}, {}, false},
    {"EightCharacterWriteShowsTheConfiguration", "CalR0400", false, {"CalR0400", "C"}, {"CalR0400", Config}, {},
     false},
    // The sensor answers this one with its error reply, which nobody reads.
    {"EightCharacterAnswerIsDropped", "ABCDEFGH", false, {"ABCDEFGH", "C"}, {"ABCDEFGH", Config}, {}, false},
    {"LowerCasePiggyRefused", "piggy", false, {}, {}, {"Error: Invalid command format."}, false},
    {"NineCharactersRefused", "CalR04000", false, {}, {}, {"Error: Invalid command format."}, false},
    {"ThreeCharactersRefused", "Cal", false, {}, {}, {"Error: Invalid command format."}, false},
    {"EmptyEntryRefused", "", false, {}, {}, {"Error: Invalid command format."}, false},
    {"PiggyAloneIsSent", "Piggy", false, {"Piggy", "C"}, {"Piggy", Config}, {}, false},
    {"PiggyOfAnyLengthIsSent", "Piggy#2004", false, {"Piggy#2004", "C"}, {"Piggy#2004", Config}, {}, false},
    {"PiggySlashNamesTheSensorWithoutARead", "Piggy/ABC123", false, {"Piggy/ABC123"}, {"Piggy/ABC123"}, {},
     false},
    {"OneCharacterTimeOutKeepsCommsFailed", "V", true, {"V"}, {Timeout}, {}, true},
    {"EightCharacterTimeOutClearsCommsFailed", "CalR0400", true, {"CalR0400", "C"}, {"CalR0400", Timeout}, {},
     false},
};

class CommandClasses : public TerminalFixture, public ::testing::WithParamInterface<CommandRow>
{
};

} // namespace

TEST_P(CommandClasses, SensorReceivesAndHistoryShows)
{
    const CommandRow &row = GetParam();
    startTerminal();
    if (row.silent) {
        shortenTimeout();
        sensor().faults().silent = true;
    }

    type(row.typed);

    EXPECT_EQ(linesReceived(), row.received);
    QStringList expected = row.history;
    // Filled in after the command has run, because a write can change the configuration that the
    // sensor then reports.
    expected.replaceInStrings(Config, QString::fromLatin1(sensor().configLine()));
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(titledPrompts(), row.prompts);
    EXPECT_EQ(window().link().flags().CommsFailed, row.commsFailedAfter);
    // Ready for the next command.
    EXPECT_TRUE(terminal().EDCentry()->isEnabled());
    EXPECT_TRUE(terminal().EDCentry()->text().isEmpty());
    // The entry is emptied but the model keeps the typed text, for refused commands as well.
    EXPECT_EQ(window().model().commandText(), row.typed);
}

INSTANTIATE_TEST_SUITE_P(Terminal, CommandClasses, ::testing::ValuesIn(CommandRows),
                         [](const auto &info) { return std::string(info.param.label); });

using TerminalCommandsTest = TerminalFixture;

TEST_F(TerminalCommandsTest, PiggySlashSetsTheSensorIdentification)
{
    startTerminal();

    type(QStringLiteral("Piggy/XY-77"));

    // The part after the slash must reach both sides: the program's own state and the sensor.
    EXPECT_EQ(window().state().Identity.SensorId, "XY-77");
    EXPECT_EQ(QByteArray(sensor().identity().sensorId), QByteArray("XY-77"));
}

TEST_F(TerminalCommandsTest, EveryKeyEndsTheGraphLoopAndOnlyEnterSends)
{
    startTerminal();
    const ActivityPtr run = registerGraphRun();

    // A key code without Shift types a small letter, hence the "v" expected below.
    QTest::keyClick(terminal().EDCentry(), Qt::Key_V);

    EXPECT_TRUE(run->stopRequested());
    EXPECT_EQ(terminal().EDCentry()->text(), "v");
    EXPECT_TRUE(linesReceived().isEmpty());
    // The key press only requests a stop. The test stands in for the graph loop and ends the run
    // itself before it goes on to send a command.
    endGraphRun(run);

    terminal().EDCentry()->setText(QStringLiteral("V"));
    QTest::keyClick(terminal().EDCentry(), Qt::Key_Enter); // the keypad's Enter
    settle();
    EXPECT_EQ(linesReceived(), QStringList{"V"});
}

TEST_F(TerminalCommandsTest, TabAndMnemonicsStillWorkFromTheEntry)
{
    startTerminal();
    // A widget has keyboard focus only in an active window, so the focus checks below mean nothing
    // until activation has succeeded.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    terminal().EDCentry()->setFocus();
    ASSERT_TRUE(terminal().EDCentry()->hasFocus());

    QTest::keyClick(terminal().EDCentry(), Qt::Key_A, Qt::AltModifier);
    // A mnemonic presses its button for a moment before the click.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !promptTexts().isEmpty(); }, 1000));
    EXPECT_EQ(promptTexts(), QStringList{"Confirm clear"}) << "Alt+A presses \"Cle&ar History\"";
    // The "a" of Alt+A must not also land in the entry as text.
    EXPECT_TRUE(terminal().EDCentry()->text().isEmpty());

    // The mnemonic and its prompt may have moved the focus, so it is put back before Tab is tried.
    terminal().EDCentry()->setFocus();
    QTest::keyClick(terminal().EDCentry(), Qt::Key_Tab);
    EXPECT_FALSE(terminal().EDCentry()->hasFocus());
}

TEST_F(TerminalCommandsTest, EntryIsDisabledWhileItsCommandWaits)
{
    startTerminal();
    // Starts empty, so a reply that never arrives fails the comparison with false instead of
    // passing as "disabled".
    std::optional<bool> enabledDuringWait;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &window(),
                     [&](Receiver, const QByteArray &) { enabledDuringWait = terminal().EDCentry()->isEnabled(); });

    type(QStringLiteral("V"));

    EXPECT_EQ(enabledDuringWait, std::optional<bool>(false));
    EXPECT_TRUE(terminal().EDCentry()->isEnabled());
    // Qt takes the focus away from a widget when it is disabled, so enabling the entry again is
    // not enough: the focus has to be given back for the user to keep typing.
    EXPECT_TRUE(terminal().EDCentry()->hasFocus());
}

TEST_F(TerminalCommandsTest, ReadOnlyModeEnteredDuringACommandKeepsTheEntryDisabled)
{
    startTerminal();
    // Write mode is left while the reply is being delivered, before the command has ended. The end
    // of the command must therefore look at the current mode and not simply enable the entry
    // again.
    QObject::connect(&window().link(), &SensorLink::packetReceived, &window(),
                     [&](Receiver, const QByteArray &) { window().model().leaveWriteMode(); });

    type(QStringLiteral("V"));

    EXPECT_FALSE(terminal().EDCentry()->isEnabled());
}

TEST_F(TerminalCommandsTest, ReadOnlyModeDisablesTheEntryAndUserModeHidesDebug)
{
    startTerminal(false);
    EXPECT_TRUE(terminal().EDCentry()->isEnabled());
    EXPECT_FALSE(terminal().BtnPollDebug()->isVisible());
    // Changes are allowed at the start, as the enabled entry shows, so choosing the item once
    // turns them off.
    choose("AllowChanges");
    EXPECT_FALSE(terminal().EDCentry()->isEnabled());
    EXPECT_TRUE(terminal().MMresponse()->isReadOnly());
    EXPECT_EQ(terminal().MMresponse()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(terminal().MMresponse()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// --- Polls --------------------------------------------------------------------

struct PollRow {
    const char *label;
    // Object name under which the test looks the button up.
    const char *button;
    bool silent;
    // An empty string is a real line here: an empty line is what asks the sensor for its data
    // line.
    QStringList received;
    /// "{data}", "{live}" and "{switch}" stand for the sensor's replies.
    QStringList history;
    // Filled by the sensor poll and the test button; the debug poll also fetches the data line but
    // leaves this list empty.
    QStringList calData;
    bool commsFailedAfter;
};

std::ostream &operator<<(std::ostream &os, const PollRow &row)
{
    return os << row.label;
}

// The debug poll puts a comma after each reply, so its line also ends in one. Replies that time
// out get lines of their own ahead of the collected line, which is why three time-outs are
// followed by an empty line. The switch poll expects 1234, the position set in the test, while the
// debug poll keeps the switch reply as the sensor sent it.
const PollRow PollRows[] = {
    {"PollSensorShowsTheDataLine", "BtnPollSensor", false, {""}, {"{data}"}, {"{data}"}, false},
    {"TestShowsTheDataLine", "BtnTestCal", false, {""}, {"{data}"}, {"{data}"}, false},
    {"PollSwitchShowsTheReadingInDecimal", "BtnSwitchDebug", false, {"P"}, {"1234"}, {}, false},
    {"DebugCollectsThreeRepliesOnOneLine", "BtnPollDebug", false, {"D", "", "P"},
     {"{live},{data},{switch},"}, {}, false},
    {"PollSensorTimeOut", "BtnPollSensor", true, {""}, {Timeout}, {}, true},
    {"PollSwitchTimeOut", "BtnSwitchDebug", true, {"P"}, {Timeout}, {}, true},
    {"DebugWithoutRepliesAddsThreeTimeOutsAndAnEmptyLine", "BtnPollDebug", true, {"D", "", "P"},
     {Timeout, Timeout, Timeout, ""}, {}, true},
};

class Polls : public TerminalFixture, public ::testing::WithParamInterface<PollRow>
{
};

TEST_P(Polls, SensorReceivesAndHistoryShows)
{
    const PollRow &row = GetParam();
    startTerminal();
    sensor().activator().setPosition(1234);
    if (row.silent) {
        shortenTimeout();
        sensor().faults().silent = true;
    }
    const ActivityPtr run = registerGraphRun();
    // An earlier command left in the model must not be sent by a poll; no row lists "V" among the
    // received lines.
    window().model().setCommandText(QStringLiteral("V"));
    auto *button = control<QPushButton>(row.button);
    std::optional<bool> enabledDuringWait;
    // Overwritten by each reply, so for the debug poll the value checked is the one at the last
    // reply, when the button must still be disabled.
    QObject::connect(&window().link(), &SensorLink::packetReceived, &window(),
                     [&](Receiver, const QByteArray &) { enabledDuringWait = button->isEnabled(); });

    button->click();
    EXPECT_TRUE(run->stopRequested()) << "the poll ends a graph run";
    endGraphRun(run);
    settle();

    // Run after the poll, so that the placeholders take the sensor's lines for the position set
    // above.
    const auto replies = [this](QStringList texts) {
        texts.replaceInStrings(QStringLiteral("{data}"), QString::fromLatin1(sensor().dataLine(0)));
        texts.replaceInStrings(QStringLiteral("{live}"), QString::fromLatin1(sensor().liveReadingLine(0)));
        texts.replaceInStrings(QStringLiteral("{switch}"), QString::fromLatin1(sensor().switchReadingLine(0)));
        return texts;
    };
    EXPECT_EQ(linesReceived(), row.received);
    EXPECT_EQ(history(), replies(row.history));
    EXPECT_EQ(calData(), replies(row.calData));
    // The receiver must be off again after a time-out too, not just after a reply.
    EXPECT_FALSE(window().link().isEnabled(Receiver::CmdResponsePkt));
    EXPECT_EQ(window().link().flags().CommsFailed, row.commsFailedAfter);
    // A silent sensor delivers no packet, so in those rows nothing was recorded during the wait.
    if (!row.silent) {
        EXPECT_EQ(enabledDuringWait, std::optional<bool>(false)) << "a second press must do nothing";
    }
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(titledPrompts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Terminal, Polls, ::testing::ValuesIn(PollRows),
                         [](const auto &info) { return std::string(info.param.label); });

struct PartialDebugRow {
    const char *label;
    bool silentAtFirst;
    /// The sensor falls silent after this many replies (0: never).
    int silentAfterReplies;
    /// The sensor speaks again after this many time-outs (0: never).
    int speaksAfterTimeOuts;
    /// "{live}" and "{switch}" stand for the sensor's replies.
    QStringList history;
};

std::ostream &operator<<(std::ostream &os, const PartialDebugRow &row)
{
    return os << row.label;
}

// The poll sends "D", "" and "P" in turn. In the first row "D" is answered and the other two time
// out. In the second only "" times out, because the sensor speaks again after one time-out. In the
// third "D" and "" time out and "P" is answered. The time-outs stand first because the collected
// line is added at the end of the poll.
const PartialDebugRow PartialDebugRows[] = {
    {"OnlyTheLiveReadingArrives", false, 1, 0, {Timeout, Timeout, "{live},"}},
    {"TheDataLineIsMissing", false, 1, 1, {Timeout, "{live},{switch},"}},
    {"OnlyTheSwitchReadingArrives", true, 0, 2, {Timeout, Timeout, "{switch},"}},
};

class PartialDebugPoll : public TerminalFixture, public ::testing::WithParamInterface<PartialDebugRow>
{
};

TEST_P(PartialDebugPoll, CollectsTheRepliesThatCameAndATimeOutForEachThatDidNot)
{
    const PartialDebugRow &row = GetParam();
    startTerminal();
    ASSERT_TRUE(terminal().BtnPollDebug()->isVisible());
    sensor().activator().setPosition(1234);
    shortenTimeout();
    sensor().faults().silent = row.silentAtFirst;
    int replies = 0;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &window(), [&](Receiver, const QByteArray &) {
        // The count is 1 at the first reply, so a row with 0 never matches. Equality also means
        // that a sensor which speaks again is not silenced a second time.
        if (++replies == row.silentAfterReplies)
            sensor().faults().silent = true;
    });
    // The sensor speaks again as soon as the time-out is told.
    const auto speakAgain = [&] {
        // Without the check for more than 0, a row that never wants the sensor back would match
        // while the history holds no time-out yet.
        if (row.speaksAfterTimeOuts > 0 && history().count(Timeout) == row.speaksAfterTimeOuts)
            sensor().faults().silent = false;
    };
    // Both signals are watched, so the sensor speaks again whichever of them brings the time-out
    // line; a second call just sets the same value.
    QObject::connect(&window().model(), &SessionModel::historyAppended, &window(), speakAgain);
    QObject::connect(&window().model(), &SessionModel::terminalReplyAppended, &window(), speakAgain);

    press(terminal().BtnPollDebug());

    QStringList expected = row.history;
    expected.replaceInStrings(QStringLiteral("{live}"), QString::fromLatin1(sensor().liveReadingLine(0)));
    expected.replaceInStrings(QStringLiteral("{switch}"), QString::fromLatin1(sensor().switchReadingLine(0)));
    // A missing reply does not end the poll: all three lines go out in every row.
    EXPECT_EQ(linesReceived(), QStringList({"D", "", "P"}));
    EXPECT_EQ(history(), expected);
    EXPECT_TRUE(terminal().BtnPollDebug()->isEnabled());
    EXPECT_FALSE(window().link().isEnabled(Receiver::CmdResponsePkt));
    EXPECT_TRUE(titledPrompts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Terminal, PartialDebugPoll, ::testing::ValuesIn(PartialDebugRows),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(TerminalCommandsTest, APortErrorLeavesThePollButtonUsable)
{
    startTerminal();
    // Closed before the press, so the poll fails on the port itself and not by waiting for a
    // reply.
    port().close();

    press(terminal().BtnPollSensor());

    ASSERT_EQ(promptTexts().size(), 1);
    EXPECT_TRUE(terminal().BtnPollSensor()->isEnabled());
    // This button runs the same poll from another page, so it must not stay disabled either.
    EXPECT_TRUE(production().BtnTestCal()->isEnabled());
}

// --- Clear History ------------------------------------------------------------

struct ClearRow {
    const char *label;
    PromptService::Answer answer;
    bool cleared;
};

class ClearHistory : public TerminalFixture, public ::testing::WithParamInterface<ClearRow>
{
};

TEST_P(ClearHistory, AsksFirst)
{
    startTerminal();
    type(QStringLiteral("V"));
    // The command and its reply are there beforehand, so an empty history at the end can only come
    // from clearing.
    ASSERT_EQ(history().size(), 2);
    // Set before the press, because the prompt is answered while the press is being handled.
    setAnswer(GetParam().answer);

    press(terminal().BtnClrHist());

    // Has to stop the test when it fails, since constFirst() needs a list that is not empty.
    ASSERT_EQ(window().prompts().history().size(), 1);
    const PromptService::Prompt &prompt = window().prompts().history().constFirst();
    EXPECT_EQ(prompt.title + QStringLiteral(": ") + prompt.text, "Warning: Confirm clear");
    EXPECT_EQ(prompt.buttons, PromptService::Buttons::OkCancel);
    EXPECT_EQ(history().isEmpty(), GetParam().cleared);
    EXPECT_TRUE(terminal().BtnClrHist()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Terminal, ClearHistory,
                         ::testing::Values(ClearRow{"CancelKeepsTheHistory", PromptService::Answer::Cancel, false},
                                           ClearRow{"OkClearsIt", PromptService::Answer::Ok, true}),
                         [](const auto &info) { return std::string(info.param.label); });
