// SPDX-License-Identifier: GPL-3.0-or-later
// What the user does while a command waits for the sensor's reply: another
// command, the access mode toggled, the window closed. The sensor answers
// after a reply latency, so that each of these lands while a reply is on
// its way.
#include "TerminalFixture.h"

namespace {

constexpr int LatencyMs = 40;
const QString IdentityReplyText = QStringLiteral("2410,0204,02AAB,123456");

using CommandsInFlight = TerminalFixture;

TEST_F(CommandsInFlight, PollSensorPressedWhileATypedCommandWaitsGetsItsOwnReplyAfterTheCommandsReply)
{
    startTerminal();
    answerAfter(LatencyMs);
    sensor().activator().setPosition(1234);
    bool pressed = false;
    m_trigger.when([this] { return linesReceived() == QStringList{"V"}; },
                   [&] {
                       pressed = true;
                       terminal().BtnPollSensor()->click();
                   });

    enter(QStringLiteral("V"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed; }, 2000)) << "the poll was never pressed";
    settle();

    const QString data = QString::fromLatin1(sensor().dataLine(0));
    EXPECT_EQ(linesReceived(), QStringList({"V", ""}));
    EXPECT_EQ(history(), QStringList({"V", IdentityReplyText, data}));
    EXPECT_EQ(calData(), QStringList{data}) << "the poll's own report";
    EXPECT_FALSE(window().link().flags().CommsFailed);
    EXPECT_TRUE(titledPrompts().isEmpty()) << titledPrompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(terminal().EDCentry()->isEnabled());
    EXPECT_TRUE(terminal().BtnPollSensor()->isEnabled());
}

// --- The access mode toggled while a typed command waits ----------------------

struct ToggleRow {
    const char *label;
    /// How often "Allow changes" is chosen while the command waits.
    int toggles;
    bool entryEnabledAfter;
};

std::ostream &operator<<(std::ostream &os, const ToggleRow &row)
{
    return os << row.label;
}

class AccessToggledInFlight : public TerminalFixture, public ::testing::WithParamInterface<ToggleRow>
{
};

TEST_P(AccessToggledInFlight, TheEntryStaysDisabledUntilTheCommandEndsAndTakesNoSecondCommand)
{
    const ToggleRow &row = GetParam();
    startTerminal();
    answerAfter(LatencyMs);
    QLineEdit *entry = terminal().EDCentry();
    QStringList sentAtReply;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &window(),
                     [&](Receiver, const QByteArray &) { sentAtReply = linesReceived(); });

    enter(QStringLiteral("V"));
    ASSERT_FALSE(entry->isEnabled());
    for (int i = 0; i < row.toggles; ++i) {
        item("AllowChanges").trigger();
        EXPECT_FALSE(entry->isEnabled()) << "after choice " << i + 1;
        // The user types the next command as soon as the entry takes one.
        if (entry->isEnabled())
            enter(QStringLiteral("C"));
    }
    settle();

    EXPECT_EQ(sentAtReply, QStringList{"V"}) << "nothing else went out while the reply was on its way";
    EXPECT_EQ(linesReceived(), QStringList{"V"});
    EXPECT_EQ(history(), QStringList({"V", IdentityReplyText}));
    EXPECT_EQ(window().isWriteMode(), row.entryEnabledAfter);
    EXPECT_EQ(entry->isEnabled(), row.entryEnabledAfter);
    EXPECT_TRUE(entry->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Terminal, AccessToggledInFlight,
                         ::testing::Values(ToggleRow{"OffAndOnAgain", 2, true}, ToggleRow{"Off", 1, false}),
                         [](const auto &info) { return std::string(info.param.label); });

// --- The window closed while a command runs --------------------------------

enum class Running { Calibration, TypedCommand, DebugPoll };

struct ClosingRow {
    const char *label;
    Running running;
    /// Typed, for Running::TypedCommand.
    const char *typed;
    /// The window is closed once the sensor has received this many lines.
    qsizetype linesAtClose;
    /// What the command would have sent next, as a pattern of the whole line.
    const char *nextLine;
};

std::ostream &operator<<(std::ostream &os, const ClosingRow &row)
{
    return os << row.label;
}

class ClosingInFlight : public TerminalFixture, public ::testing::WithParamInterface<ClosingRow>
{
};

TEST_P(ClosingInFlight, NothingMoreIsSentNoErrorIsShownAndTheWindowGoesWithinTheGrace)
{
    const ClosingRow &row = GetParam();
    startTerminal();
    answerAfter(LatencyMs);
    if (row.running == Running::Calibration)
        showPage("TabSheet9");
    qsizetype sentAtClose = -1;
    m_trigger.when([&] { return linesReceived().size() >= row.linesAtClose; },
                   [&] {
                       sentAtClose = linesReceived().size();
                       window().close();
                   });

    switch (row.running) {
    case Running::Calibration:
        production().BtnCalOffset()->click();
        break;
    case Running::TypedCommand:
        enter(QString::fromLatin1(row.typed));
        break;
    case Running::DebugPoll:
        terminal().BtnPollDebug()->click();
        break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentAtClose >= 0; }, 5000)) << "the window was never closed";
    EXPECT_TRUE(QTest::qWaitFor([this] { return window().isClosed() && !window().isVisible(); },
                                int(TFrmMain::CloseGrace.count())));
    // Time for anything still meant for the sensor to reach it.
    QTest::qWait(4 * LatencyMs + 200);

    const QStringList received = linesReceived();
    EXPECT_EQ(received.size(), sentAtClose) << received.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(received.filter(QRegularExpression(QString::fromLatin1(row.nextLine))).isEmpty())
        << received.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titledPrompts().isEmpty()) << titledPrompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window().owner().isIdle());
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, ClosingInFlight,
    ::testing::Values(ClosingRow{"DuringACalibration", Running::Calibration, nullptr, 4, "^Piggy#"},
                      ClosingRow{"DuringAnEightCharacterCommand", Running::TypedCommand, "CalR0400", 1, "^C$"},
                      ClosingRow{"DuringADebugPoll", Running::DebugPoll, nullptr, 1, "^P$"}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
