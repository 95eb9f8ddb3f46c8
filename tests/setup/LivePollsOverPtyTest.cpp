// SPDX-License-Identifier: GPL-3.0-or-later
// The live polls over the real serial stack: the application's window on a
// QSerialPort opened on verrolink-sim's pseudo-terminal, where a reply is
// paced by the line and arrives through the port's own notifications.
#include "LivePageFixture.h"

#include "QtSerialPortBackend.h"
#include "SensorLink.h"
#include "SimProcess.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class LivePollsOverPty : public LivePageFixture
{
protected:
    /// The window started on the simulator's pseudo-terminal, on Graph Display.
    void startOnPty(const QStringList &simArguments)
    {
        m_sim = std::make_unique<SimProcess>(simArguments);
        ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim did not start";
        makeWindow("Comport=1\n" + Defaults);
        createOn(std::make_unique<QtSerialPortBackend>());
        window().show();
        startUp();
        ASSERT_FALSE(window().link().flags().CommsFailed);
        window().prompts().clearHistory();
    }

    void TearDown() override
    {
        LivePageFixture::TearDown();
        m_sim.reset();
    }

    std::unique_ptr<SimProcess> m_sim;
};

TEST_F(LivePollsOverPty, AutoSetupDrawsTheActivatorAndCapturesASwitchingPoint)
{
    // A four-coil sensor still at 1000: x = 220 + 440 × 1000 / 7200 = 281.
    startOnPty({QStringLiteral("--type"), QStringLiteral("AAC"), QStringLiteral("--position"),
                QStringLiteral("1000")});
    choose("AllowChanges");
    int polls = 0;
    LoopScript script;
    script.waitUntil([this] { return poller().LastBarX() == 281; }, "the line at 1000")
        .then([&] {
            polls = 0;
            QObject::connect(&window().link(), &SensorLink::packetReceived, &window(), [&polls](Receiver r) {
                polls += r == Receiver::CmdResponsePkt;
            });
        })
        .waitUntil([&] { return polls >= 10; }, "ten more replies")
        .then([this] { control<QPushButton>("BtnOpenSwitchPoint")->click(); });
    runAutoSetup(script);

    EXPECT_EQ(poller().LastPosition(), 1000);
    EXPECT_GE(polls, 10);
    EXPECT_EQ(handlers().CapturedLowSwitch(), 1000);
    EXPECT_FALSE(control("SwitchOpen")->isHidden());
    EXPECT_TRUE(promptTexts().isEmpty());
}

TEST_F(LivePollsOverPty, HealthCheckShowsTheSensorsState)
{
    startOnPty({QStringLiteral("--type"), QStringLiteral("AAB"), QStringLiteral("--temperature"),
                QStringLiteral("35"), QStringLiteral("--coil-fault"), QStringLiteral("saturated")});
    LoopScript script;
    script.waitUntil([this] { return !entry("EdTemp")->text().isEmpty(); }, "a temperature")
        .waitUntil([this] { return control<QCheckBox>("CbSensorFault")->isChecked(); }, "the fault");
    runHealth(script);
    EXPECT_EQ(entry("EdTemp")->text(), QStringLiteral("35 deg C"));
}

} // namespace
