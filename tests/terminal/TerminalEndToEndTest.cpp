// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's waits on the real serial stack, against verrolink-sim on a
// pseudo-terminal.
#include "TerminalFixture.h"

#include "QtSerialPortBackend.h"
#include "SimProcess.h"

#include <memory>

namespace {

class TerminalEndToEnd : public TerminalFixture
{
protected:
    void SetUp() override
    {
        TerminalFixture::SetUp();
        m_sim = std::make_unique<SimProcess>(simArguments());
        ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim gave no device";
    }

    void TearDown() override
    {
        // The window lets go of the port before the simulator goes.
        TerminalFixture::TearDown();
        m_sim.reset();
    }

    virtual QStringList simArguments() const { return {QStringLiteral("--log")}; }

    /// The command lines the simulator logged so far.
    QStringList simCommands()
    {
        for (const SimProcess::Logged &logged : m_sim->takeLogged())
            m_commands << logged.line;
        return m_commands;
    }

    /// The window on the real serial stack, started, in write mode.
    void startOverThePort()
    {
        makeWindow("Comport=1\nPrivPword=" + Word.toLatin1()
                       + "\nCsvCount=500\nConfigOffset=0\nConfigLen=54\nCalFac=1.0\n",
                   Word);
        createOn(std::make_unique<QtSerialPortBackend>());
        window().show();
        startUp();
        ASSERT_FALSE(window().link().flags().CommsFailed);
        item("AllowChanges").trigger();
        window().check().stop();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().isIdle(); }, 5000));
    }

    std::unique_ptr<SimProcess> m_sim;
    QStringList m_commands;
};

} // namespace

TEST_F(TerminalEndToEnd, TypedCommandsAndACalibrationOverThePseudoTerminal)
{
    startOverThePort();
    showPage("TabSheet5");

    type(QStringLiteral("V"));
    type(QStringLiteral("CalR0400"));
    ASSERT_EQ(history().size(), 4) << history().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(history().mid(0, 3), QStringList({"V", "2410,0204,02AAB,123456", "CalR0400"}));
    EXPECT_EQ(history().at(3).mid(10, 4), "0400") << "the configuration read again after the write";

    showPage("TabSheet9");
    press(production().BtnCalOffset());
    EXPECT_EQ(calData().mid(11), QStringList({"Overall unsigned system error.", "5", "Cal factor (decimal).", "27",
                                              "Piggy#1B04", "Calibration sequence successful"}));
    EXPECT_TRUE(titledPrompts().isEmpty());

    showPage("TabSheet5");
    window().model().clearHistory();
    type(QStringLiteral("C"));
    ASSERT_EQ(history().size(), 2);
    EXPECT_TRUE(history().at(1).startsWith(QStringLiteral("1B04,"))) << history().at(1).toStdString();

    const QStringList commands = simCommands();
    const qsizetype qwong = commands.indexOf(QStringLiteral("Qwong#1910"));
    ASSERT_GE(qwong, 0) << commands.join(QLatin1Char('|')).toStdString();
    const QStringList calibration = QStringList{"Qwong#1910"} + QStringList(10, QString()) + QStringList{"Piggy#1B04"};
    EXPECT_EQ(commands.mid(qwong, 12), calibration);
}

namespace {

struct PortClosingRow {
    const char *label;
    /// Typed on the Terminal page; the calibration when empty.
    const char *typed;
    /// The window is closed once the simulator has logged this many
    /// commands of the run.
    qsizetype commandsAtClose;
    /// What the run would have sent next, as a pattern of the whole line.
    const char *nextLine;
};

std::ostream &operator<<(std::ostream &os, const PortClosingRow &row)
{
    return os << row.label;
}

class ClosingOverThePort : public TerminalEndToEnd, public ::testing::WithParamInterface<PortClosingRow>
{
protected:
    /// Replies on their way long enough for the window to close meanwhile.
    QStringList simArguments() const override
    {
        return {QStringLiteral("--log"), QStringLiteral("--latency"), QStringLiteral("40")};
    }
};

} // namespace

TEST_P(ClosingOverThePort, NothingMoreReachesTheSensorAndNoErrorIsShown)
{
    const PortClosingRow &row = GetParam();
    startOverThePort();
    simCommands();
    m_commands.clear();

    bool closing = false;
    m_trigger.when([&] { return simCommands().size() >= row.commandsAtClose; },
                   [&] {
                       closing = true;
                       window().close();
                   });
    if (row.typed) {
        showPage("TabSheet5");
        enter(QString::fromLatin1(row.typed));
    } else {
        showPage("TabSheet9");
        production().BtnCalOffset()->click();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing; }, 5000)) << simCommands().join(QLatin1Char('|')).toStdString();
    const qsizetype loggedAtClose = m_commands.size();
    EXPECT_TRUE(QTest::qWaitFor([this] { return window().isClosed() && !window().isVisible(); },
                                int(TFrmMain::CloseGrace.count())));
    // Time for anything still meant for the sensor to reach it and be logged.
    QTest::qWait(500);

    const QStringList commands = simCommands();
    // A command on its way when the window closed may still be logged; none
    // of what the run would have sent next is.
    EXPECT_LE(commands.size(), loggedAtClose + 1) << commands.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(commands.filter(QRegularExpression(QString::fromLatin1(row.nextLine))).isEmpty())
        << commands.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titledPrompts().isEmpty()) << titledPrompts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Terminal, ClosingOverThePort,
                         ::testing::Values(PortClosingRow{"DuringACalibration", nullptr, 4, "^Piggy#"},
                                           PortClosingRow{"DuringAnEightCharacterCommand", "CalR0400", 1, "^C$"}),
                         [](const auto &info) { return std::string(info.param.label); });
