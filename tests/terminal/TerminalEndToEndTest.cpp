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
        m_sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--log")});
        ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim gave no device";
    }

    void TearDown() override
    {
        // The window lets go of the port before the simulator goes.
        TerminalFixture::TearDown();
        m_sim.reset();
    }

    /// The command lines the simulator logged so far.
    QStringList simCommands()
    {
        for (const SimProcess::Logged &logged : m_sim->takeLogged())
            m_commands << logged.line;
        return m_commands;
    }

    std::unique_ptr<SimProcess> m_sim;
    QStringList m_commands;
};

} // namespace

TEST_F(TerminalEndToEnd, TypedCommandsAndACalibrationOverThePseudoTerminal)
{
    makeWindow("Comport=1\nPrivPword=" + Word.toLatin1() + "\nCsvCount=500\nConfigOffset=0\nConfigLen=54\nCalFac=1.0\n",
               Word);
    ASSERT_TRUE(window().FormCreate(std::make_unique<QtSerialPortBackend>()));
    window().show();
    startUp();
    ASSERT_FALSE(window().link().flags().CommsFailed);
    item("AllowChanges").trigger();
    showPage("TabSheet5");
    window().link().stopCheckTimer();

    type(QStringLiteral("V"));
    type(QStringLiteral("CalR0400"));
    ASSERT_EQ(history().size(), 4) << history().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(history().mid(0, 3), QStringList({"V", "2410,0204,02AAB,123456", "CalR0400"}));
    EXPECT_EQ(history().at(3).mid(10, 4), "0400") << "the configuration read again after the write";

    showPage("TabSheet9");
    production().BtnCalOffset()->click();
    EXPECT_EQ(calData().mid(11), QStringList({"Overall unsigned system error.", "5", "Cal factor (decimal).", "27",
                                              "Piggy#1B04", "Calibration sequence successful"}));
    EXPECT_TRUE(titledPrompts().isEmpty());

    showPage("TabSheet5");
    terminal().MMresponse()->clear();
    type(QStringLiteral("C"));
    ASSERT_EQ(history().size(), 2);
    EXPECT_TRUE(history().at(1).startsWith(QStringLiteral("1B04,"))) << history().at(1).toStdString();

    const QStringList commands = simCommands();
    const qsizetype qwong = commands.indexOf(QStringLiteral("Qwong#1910"));
    ASSERT_GE(qwong, 0) << commands.join(QLatin1Char('|')).toStdString();
    const QStringList calibration = QStringList{"Qwong#1910"} + QStringList(10, QString()) + QStringList{"Piggy#1B04"};
    EXPECT_EQ(commands.mid(qwong, 12), calibration);
}
