// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs the main window against a simulated sensor and checks the exact lines that the restore and
// program menu actions send. seedRestorePoint puts a known configuration into the simulator as
// start() sets it up, and RestoreCommands spells the same values as command text. Tests then
// change or swap the sensor, choose an action and compare both the lines sent and the resulting
// simulator state.
void seedRestorePoint(SimConfig &config)
{
    config.modeByte = 0x0A;
    config.dataFilter = 2;
    const quint16 values[] = {0x00C8, 0x0010, 0x0000, 0x03E8, 0x0032, 0x0100, 0x0050, 0x0200, 0x0180};
    for (int i = 0; i < SimConfig::ParamCount; ++i)
        config.setParam(SimConfig::Param(i), values[i]);
}

// Follows seedRestorePoint value for value: mode byte 0A and filter 02 share the first command,
// then come the nine parameters in Param order. Change both together.
const QStringList RestoreCommands{"Cal#0A02", "CalR00C8", "CalS0010", "CalO0000", "CalT03E8",
                                  "CalB0032", "CalA0100", "CalD0050", "CalH0200", "CalL0180"};

TEST_F(MainWindowFixture, RestoreSendsTheDetectedConfigurationAsItStood)
{
    // A configuration offset is not applied: the fields go back as text.
    start("AAA", 100, seedRestorePoint);
    // The field shows the stored shift less the offset of 100, so the seeded 0x0010 reads as -84
    // and -50 is a real change.
    manual().EdShift()->setText(QStringLiteral("-50"));
    manual().BtnSetShift()->click();
    settle();
    ASSERT_NE(simConfig().param(SimConfig::Shift), 0x0010);
    autoPage().MinSetPoint()->show();
    autoPage().SwitchOpen()->show();
    // Drops the lines from startup and the shift edit, so that sent() holds the restore alone.
    port().clearReceivedLines();

    choose("RestoreSettings");

    EXPECT_EQ(sent(), RestoreCommands + QStringList({"C"}));
    const QList<SimulatedPort::LineRecord> &records = port().receivedLines();
    // Ten gaps separate the ten commands and the closing C; the size check avoids indexing past a
    // short record.
    for (int i = 1; i <= 10 && i < records.size(); ++i)
        EXPECT_GE(records[i].atMs - records[i - 1].atMs, 100.0) << i;
    EXPECT_EQ(simConfig().param(SimConfig::Shift), 0x0010);
    EXPECT_EQ(manual().EdShift()->text(), QString::number(0x10 - 100));
    EXPECT_TRUE(autoPage().MinSetPoint()->isHidden());
    EXPECT_TRUE(autoPage().SwitchOpen()->isHidden());
    EXPECT_TRUE(window().check().isActive());
}

TEST_F(MainWindowFixture, ProgramCancelledSendsNothing)
{
    start();
    setAnswer(PromptService::Answer::Cancel);
    choose("Program1");
    ASSERT_EQ(window().prompts().history().size(), 1);
    EXPECT_EQ(window().prompts().history()[0].text, QStringLiteral("Ensure sensor is connected for programming."));
    EXPECT_EQ(window().prompts().history()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(window().prompts().history()[0].buttons, PromptService::Buttons::OkCancel);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(MainWindowFixture, ProgramWritesTheLastReadConfigurationIntoTheSensorNowConnected)
{
    start("AAA", 0, seedRestorePoint);
    // Another sensor of the same type, factory-fresh, is connected.
    port().sensor().setType("AAA");
    choose("Program1");
    EXPECT_EQ(sent(), RestoreCommands + QStringList({"C", "V", "C"}));
    EXPECT_EQ(simConfig().param(SimConfig::Range), 0x00C8);
    EXPECT_EQ(simConfig().modeByte, 0x0A);
}

} // namespace
