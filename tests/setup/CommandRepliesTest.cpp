// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusyIndicator.h"
#include "CommandReplies.h"
#include "ConnectionCheck.h"
#include "LinkOwner.h"
#include "ProductionPage.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionModel.h"
#include "TerminalPage.h"
#include "Verro4Coil.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

/// The reply reading on a model with the terminal and production pages
/// watching it, fed replies directly as the exchange that asked hands them
/// over.
class CommandRepliesTest : public ::testing::Test
{
protected:
    // Connected before a test feeds its first reply, so no logged line is missed.
    CommandRepliesTest()
    {
        QObject::connect(&model, &SessionModel::lineLogged, &model, [this](const QString &line) { logged << line; });
    }

    // Splitting an empty text would give a list with one empty string, so a blank terminal is
    // returned as an empty list.
    QStringList history() const
    {
        const QString text = terminal.MMresponse()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    // Reads the production page's text the same way as history() reads the terminal's, with a
    // blank page as an empty list.
    QStringList report() const
    {
        const QString text = production.REcalData()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    SensorLink link;
    SessionModel model;
    // Bound to the model's own state, so it shows each change without being fetched again. It has
    // to be declared after the model.
    const SensorState &state = model.state();
    SilentPrompts prompts;
    NoBusyIndicator busy;
    LinkOwner owner;
    ConnectionCheck check;
    // The session takes the objects above and the pages take the session, so this order of
    // declaration must be kept.
    Session session{link, prompts, busy, owner, model, check};
    TerminalPage terminal{session};
    ProductionPage production{session};
    CommandReplies replies{model};
    /// What was offered to the terminal's log.
    QStringList logged;
};

// When the command is echoed, history starts with it and the reply follows; otherwise it holds the
// reply alone.
struct EchoCase {
    const char *label;
    const char *commandText;
    QStringList history;
};

class CommandRepliesEcho : public CommandRepliesTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(CommandRepliesEcho, EchoesTheCommandBeforeTheReply)
{
    model.setActivePage(Page::Terminal);
    model.setCommandText(QString::fromLatin1(GetParam().commandText));
    replies.terminalReply(QStringLiteral("\n04D2,0000\r"));
    EXPECT_EQ(history(), GetParam().history);
    // The production report gets the reply but not the echo, even though the terminal page is the
    // active one.
    EXPECT_EQ(report(), QStringList{"04D2,0000"});
}

// A command is echoed when it sorts after "0" as text. "V" and "00" do; "0" itself, an empty
// command and "#1" do not, as '#' comes before '0'. The line feed before the reply and the return
// after it are removed in each case.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandRepliesEcho,
    ::testing::Values(EchoCase{"TypedCommand", "V", {"V", "04D2,0000"}},
                      EchoCase{"PollsZero", "0", {"04D2,0000"}},
                      EchoCase{"Empty", "", {"04D2,0000"}},
                      EchoCase{"BelowZero", "#1", {"04D2,0000"}},
                      EchoCase{"ZeroAndMore", "00", {"00", "04D2,0000"}}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(CommandRepliesTest, ADebugPollCollectsRepliesWhateverThePage)
{
    model.setActivePage(Page::AutoSetup);
    model.setCommandText(QStringLiteral("0"));
    // On this model the first reply would set the position to 0x1234 if it were read as a live
    // reading, so a position of 0 shows that it was not.
    model.installModel(SensorModel::Verro4Coil);
    QString collected;
    // debugReply() returns the text without its return character, and the caller adds the
    // separator.
    for (const char *reply : {"1234,0000,0000,0000,0000\r", "FFFE\r"})
        collected += replies.debugReply(QString::fromLatin1(reply)) + QLatin1Char(',');
    EXPECT_EQ(collected, QStringLiteral("1234,0000,0000,0000,0000,FFFE,"));
    EXPECT_EQ(state.Live.Position, 0) << "collected, not parsed";
    EXPECT_TRUE(history().isEmpty());
}

/// How the exchange that asked reads a reply.
enum class Reading { Live, Debug, Terminal, Switch };

struct ChosenCase {
    const char *label;
    Reading reading;
    /// The page active when the reply comes, and the window's state: neither
    /// chooses the reading any more.
    Page page;
    bool windowEnabled;
    // 0 is the position the model starts with, so it means that the reply was not taken as a live
    // reading.
    qint32 position;
    QStringList history;
};

class CommandRepliesChosen : public CommandRepliesTest, public ::testing::WithParamInterface<ChosenCase> {};

TEST_P(CommandRepliesChosen, TheExchangeThatAskedChoosesTheReading)
{
    const ChosenCase &c = GetParam();
    // Programming and the environmental test disable the whole window.
    QWidget window;
    // As a child of the window, the terminal is disabled together with it.
    terminal.setParent(&window);
    window.setEnabled(c.windowEnabled);
    model.setActivePage(c.page);
    model.setCommandText(QStringLiteral("0"));
    model.installModel(SensorModel::Verro4Coil);
    const QString reply = QStringLiteral("1234,0000,0000,0000,0000\r");
    // The same reply goes to one of four readers; page and window state differ between the cases
    // to show that they have no say.
    switch (c.reading) {
    case Reading::Live:
        replies.liveReading(reply);
        break;
    case Reading::Debug:
        replies.debugReply(reply);
        break;
    case Reading::Terminal:
        replies.terminalReply(reply);
        break;
    case Reading::Switch:
        replies.switchReading(reply);
        break;
    }
    EXPECT_EQ(state.Live.Position, c.position);
    EXPECT_EQ(history(), c.history);
    // The terminal is a member of the fixture, and a widget deletes its children when it is
    // destroyed. It must leave the window before the window goes out of scope, or it would be
    // deleted twice. The checks above are EXPECTs, so a failure still reaches this line.
    terminal.setParent(nullptr);
}

// Only the live reader sets the position and only the terminal reader adds this text to the
// history. The switch reader finds no single number in the comma-separated reply and so writes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Askers, CommandRepliesChosen,
    ::testing::Values(
        ChosenCase{"LiveReadingWithTheWindowDisabled", Reading::Live, Page::AutoSetup, false, 0x1234, {}},
        ChosenCase{"LiveReadingOnTheTerminalPage", Reading::Live, Page::Terminal, true, 0x1234, {}},
        ChosenCase{"DebugPollOnAutoSetup", Reading::Debug, Page::AutoSetup, true, 0, {}},
        ChosenCase{"TerminalCommandOnHealthCheck", Reading::Terminal, Page::HealthCheck, true, 0,
                   {"1234,0000,0000,0000,0000"}},
        ChosenCase{"SwitchPollOnAutoSetupTakesNoText", Reading::Switch, Page::AutoSetup, true, 0, {}}),
    [](const auto &info) { return std::string(info.param.label); });

struct LiveCase {
    const char *label;
    Page page;
    bool fourCoil;
    const char *reply;
    qint32 position;
    // What liveReading() must return: true when the reply gave a position, false when the old one
    // was kept.
    bool newPosition;
};

class CommandRepliesLive : public CommandRepliesTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(CommandRepliesLive, ReadsLiveReadings)
{
    const LiveCase &c = GetParam();
    model.setActivePage(c.page);
    if (c.fourCoil)
        model.installModel(SensorModel::Verro4Coil);
    // The factor as programmed at the factory: no correction of the position.
    SensorConfig config = state.Config;
    config.SystemOffset = state.Type.NominalSystemOffset;
    model.setConfig(config);
    LiveReading before = state.Live;
    // 77 is neither the starting value nor a result of these replies, so a position that was kept
    // cannot be mistaken for one that was reset or read.
    before.Position = 77;
    model.setLiveReading(before);
    EXPECT_EQ(replies.liveReading(QString::fromLatin1(c.reply)), c.newPosition);
    EXPECT_EQ(state.Live.Position, c.position);
    EXPECT_TRUE(history().isEmpty());
}

// The four-coil model takes its position from the first field: hex 1234 is 4660. The same reply on
// the two-coil model has zeros in the other fields and leaves 77 in place. In "12G4" the G is no
// hex digit, so nothing is set.
INSTANTIATE_TEST_SUITE_P(
    Replies, CommandRepliesLive,
    ::testing::Values(LiveCase{"FourCoilOnAutoSetup", Page::AutoSetup, true, "1234,0000,0000,0000,0000\r", 4660, true},
                      LiveCase{"TwoCoilWeakSignalKeepsThePosition", Page::HealthCheck, false,
                               "1234,0000,0000,0000,0000\r", 77, false},
                      LiveCase{"TwoCoilOnHealthCheck", Page::HealthCheck, false, "0000,0300,0100,0000,0000\r", 4096,
                               true},
                      LiveCase{"BadFirstFieldSetsNothing", Page::AutoSetup, true, "12G4,0000\r", 77, false}),
    [](const auto &info) { return std::string(info.param.label); });

struct SwitchReplyCase {
    const char *label;
    bool rotaryReversed;
    const char *reply;
    // An empty history also means that switchReading() must return no value.
    QStringList history;
    qint32 reading;
    qint32 oriented;
};

class CommandRepliesSwitch : public CommandRepliesTest, public ::testing::WithParamInterface<SwitchReplyCase> {};

TEST_P(CommandRepliesSwitch, ReadsTheSwitch)
{
    const SwitchReplyCase &c = GetParam();
    model.setActivePage(Page::GraphDisplay);
    model.setCommandText(QStringLiteral("0"));
    SensorTypeFlags type = state.Type;
    type.IsRotary = c.rotaryReversed;
    type.RotaryReversed = c.rotaryReversed;
    model.setType(type);
    // Starting from 5 shows whether a reply that cannot be read leaves both readings alone.
    model.setSwitchReading(5, 5);
    const bool read = replies.switchReading(QString::fromLatin1(c.reply)).has_value();
    EXPECT_EQ(read, !c.history.isEmpty());
    EXPECT_EQ(history(), c.history);
    EXPECT_EQ(state.SwitchReading, c.reading);
    EXPECT_EQ(state.OrientedSwitchReading, c.oriented);
    EXPECT_TRUE(report().isEmpty());
}

// The reply is a signed 16-bit hex number, shown in decimal: FFFE is -2 and 04D2 is 1234. A
// reversed rotary sensor's oriented reading is 16384 minus the raw one, so -2 becomes 16386, which
// is not wrapped back into one turn.
INSTANTIATE_TEST_SUITE_P(Replies, CommandRepliesSwitch,
                         ::testing::Values(SwitchReplyCase{"Negative", false, "FFFE\r", {"-2"}, -2, -2},
                                           SwitchReplyCase{"ReversedRotary", true, "FFFE\r", {"-2"}, -2, 16386},
                                           SwitchReplyCase{"Positive", false, "04D2\r", {"1234"}, 1234, 1234},
                                           SwitchReplyCase{"NotANumberChangesNothing", false, "What?\r", {}, 5, 5}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(CommandRepliesTest, TerminalRepliesGoToTheLogAndSwitchReadingsDoNot)
{
    model.setActivePage(Page::Terminal);
    // With "0" as the command no echo is written, so the history holds the two replies alone.
    model.setCommandText(QStringLiteral("0"));
    replies.terminalReply(QStringLiteral("0120,+0512\r"));
    replies.switchReading(QStringLiteral("0010\r"));
    EXPECT_EQ(logged, QStringList{"0120,+0512"}) << "switch readings are not logged";
    // Both replies reach the terminal, the switch reading as a decimal number: hex 0010 is 16.
    EXPECT_EQ(history(), QStringList({"0120,+0512", "16"}));
}

} // namespace
