// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusyIndicator.h"
#include "CommandReplies.h"
#include "ProductionPage.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionFlags.h"
#include "TerminalLog.h"
#include "TerminalPage.h"
#include "Verro4Coil.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/// The reply handler on its own pages and shared state, fed replies directly.
class CommandRepliesTest : public ::testing::Test
{
protected:
    QStringList history() const
    {
        const QString text = terminal.MMresponse()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    QStringList report() const
    {
        const QString text = production.REcalData()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    SensorLink link;
    SensorState state;
    SessionFlags flags;
    SilentPrompts prompts;
    NoBusyIndicator busy;
    Session session{link, state, flags, prompts, busy};
    TerminalPage terminal{session};
    ProductionPage production{session};
    TerminalLog log;
    CommandReplies replies{session, terminal, production, log};
};

struct EchoCase {
    const char *label;
    const char *commandText;
    QStringList history;
};

class CommandRepliesEcho : public CommandRepliesTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(CommandRepliesEcho, EchoesTheCommandBeforeTheReply)
{
    flags.ActivePage = Page::Terminal;
    flags.CommandText = QString::fromLatin1(GetParam().commandText);
    replies.CmdResponsePktStringPacket(QStringLiteral("\n04D2,0000\r"));
    EXPECT_EQ(history(), GetParam().history);
    EXPECT_EQ(report(), QStringList{"04D2,0000"});
}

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
    flags.ActivePage = Page::AutoSetup;
    flags.CommandText = QStringLiteral("0");
    terminal.BtnPollDebug()->setEnabled(false);
    replies.CmdResponsePktStringPacket(QStringLiteral("1234,0000,0000,0000,0000\r"));
    replies.CmdResponsePktStringPacket(QStringLiteral("FFFE\r"));
    EXPECT_EQ(flags.DebugText, QStringLiteral("1234,0000,0000,0000,0000,FFFE,"));
    EXPECT_EQ(state.Live.Position, 0) << "collected, not parsed";
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(CommandRepliesTest, ADisabledWindowIsNoDebugPoll)
{
    // Programming and the environmental test disable the whole window.
    QWidget window;
    terminal.setParent(&window);
    window.setEnabled(false);
    flags.ActivePage = Page::AutoSetup;
    state.CurrentSensor = std::make_unique<Verro4Coil>();
    replies.CmdResponsePktStringPacket(QStringLiteral("1234,0000,0000,0000,0000\r"));
    EXPECT_EQ(state.Live.Position, 0x1234);
    EXPECT_TRUE(flags.DebugText.isEmpty());
    terminal.setParent(nullptr);
}

struct LiveCase {
    const char *label;
    Page page;
    bool fourCoil;
    const char *reply;
    qint32 position;
    bool newPosition;
};

class CommandRepliesLive : public CommandRepliesTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(CommandRepliesLive, ReadsLiveReadingsOnTheLivePages)
{
    const LiveCase &c = GetParam();
    flags.ActivePage = c.page;
    if (c.fourCoil)
        state.CurrentSensor = std::make_unique<Verro4Coil>();
    // The factor as programmed at the factory: no correction of the position.
    state.Config.SystemOffset = state.Type.NominalSystemOffset;
    state.Live.Position = 77;
    const quint64 before = replies.positionReadings();
    replies.CmdResponsePktStringPacket(QString::fromLatin1(c.reply));
    EXPECT_EQ(state.Live.Position, c.position);
    EXPECT_EQ(replies.positionReadings() != before, c.newPosition);
    EXPECT_TRUE(history().isEmpty());
}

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
    QStringList history;
    qint32 reading;
    qint32 oriented;
};

class CommandRepliesSwitch : public CommandRepliesTest, public ::testing::WithParamInterface<SwitchReplyCase> {};

TEST_P(CommandRepliesSwitch, ReadsTheSwitchUnderSwitchPollMode)
{
    const SwitchReplyCase &c = GetParam();
    flags.ActivePage = Page::GraphDisplay;
    flags.SwitchPollMode = true;
    flags.CommandText = QStringLiteral("0");
    state.Type.IsRotary = c.rotaryReversed;
    state.Type.RotaryReversed = c.rotaryReversed;
    state.SwitchReading = state.OrientedSwitchReading = 5;
    replies.CmdResponsePktStringPacket(QString::fromLatin1(c.reply));
    EXPECT_EQ(history(), c.history);
    EXPECT_EQ(state.SwitchReading, c.reading);
    EXPECT_EQ(state.OrientedSwitchReading, c.oriented);
    EXPECT_TRUE(report().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Replies, CommandRepliesSwitch,
                         ::testing::Values(SwitchReplyCase{"Negative", false, "FFFE\r", {"-2"}, -2, -2},
                                           SwitchReplyCase{"ReversedRotary", true, "FFFE\r", {"-2"}, -2, 16386},
                                           SwitchReplyCase{"Positive", false, "04D2\r", {"1234"}, 1234, 1234},
                                           SwitchReplyCase{"NotANumberChangesNothing", false, "What?\r", {}, 5, 5}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(CommandRepliesTest, TerminalRepliesAreLoggedWhileLogging)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    ASSERT_TRUE(log.open(path, QStringLiteral("15/12/2026")));
    flags.Logging = true;
    flags.ActivePage = Page::Terminal;
    flags.CommandText = QStringLiteral("0");
    replies.CmdResponsePktStringPacket(QStringLiteral("0120,+0512\r"));
    flags.SwitchPollMode = true;
    replies.CmdResponsePktStringPacket(QStringLiteral("0010\r"));
    log.close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Date: 15/12/2026\r\nVerroLink Terminal Data\r\n0120,+0512"))
        << "switch readings are not logged";
}

} // namespace
