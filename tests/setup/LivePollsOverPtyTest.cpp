// SPDX-License-Identifier: GPL-3.0-or-later
// The live polls over the real serial stack: the application's window on a
// QSerialPort opened on verrolink-sim's pseudo-terminal, where a reply is
// paced by the line and arrives through the port's own notifications.
#include "LivePageFixture.h"

#include "HealthPoller.h"
#include "QtSerialPortBackend.h"
#include "SensorIdentity.h"
#include "SensorLink.h"
#include "SimProcess.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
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

    /// What the sensor received after Program Sensor: the writes' commands,
    /// the last write and the last configuration request in ms on the
    /// simulator's clock, how many configuration requests it received and
    /// how many configuration replies the link delivered.
    struct Programmed {
        QStringList writes;
        double lastWriteMs = 0;
        double lastReadMs = 0;
        int configRequests = 0;
        int configReplies = 0;
        bool buttonGivenBack = false;
    };

    /// With write mode on, captures the minimum of a rotary travel at the
    /// activator, clicks Program Sensor and waits until two polls follow.
    Programmed programRotaryTravel()
    {
        choose("AllowChanges");
        QList<SimProcess::Logged> afterClick;
        Programmed programmed;
        // Goes before programmed does, and its connection with it.
        QObject watcher;
        QObject::connect(&window().link(), &SensorLink::packetReceived, &watcher, [&programmed](Receiver r) {
            programmed.configReplies += r == Receiver::ConfigStringPkt;
        });
        LoopScript script;
        script.waitUntil([this] { return window().autoSetupView().LastPosition() != 0; }, "a reading")
            .then([this] { control<QPushButton>("BtnSetMin")->click(); })
            .waitUntil([this] { return control<QPushButton>("BtnProgram")->isEnabled(); }, "Program Sensor enabled")
            .then([&] {
                m_sim->takeLogged();
                programmed.configReplies = 0;
                control<QPushButton>("BtnProgram")->click();
                settle();
                programmed.buttonGivenBack = control<QPushButton>("BtnProgram")->isEnabled();
            })
            .waitUntil(
                [&] {
                    afterClick += m_sim->takeLogged();
                    return afterClick.size() > 1 && afterClick.constLast().line == QLatin1String("D")
                        && afterClick.at(afterClick.size() - 2).line == QLatin1String("D");
                },
                "polls after the programming", 15000);
        runAutoSetup(script);

        for (const SimProcess::Logged &logged : afterClick) {
            if (logged.line.startsWith(QLatin1String("Cal"))) {
                programmed.writes << logged.line.left(4);
                programmed.lastWriteMs = logged.atMs;
            } else if (logged.line == QLatin1String("C")) {
                programmed.lastReadMs = logged.atMs;
                ++programmed.configRequests;
            }
        }
        return programmed;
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
    QObject watcher;
    LoopScript script;
    script.waitUntil([this] { return window().autoSetupView().LastBarX() == 281; }, "the line at 1000")
        .then([&] {
            polls = 0;
            QObject::connect(&window().link(), &SensorLink::packetReceived, &watcher, [&polls](Receiver r) {
                polls += r == Receiver::CmdResponsePkt;
            });
        })
        .waitUntil([&] { return polls >= 10; }, "ten more replies")
        .then([this] { control<QPushButton>("BtnOpenSwitchPoint")->click(); });
    runAutoSetup(script);

    EXPECT_EQ(window().autoSetupView().LastPosition(), 1000);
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

TEST_F(LivePollsOverPty, ProgramSensorWritesARotaryTravelBetweenPollsAndPollingGoesOn)
{
    // The programming's waits (the poll in flight, the writes' spacing, the
    // re-reads) on the port's own notifications, while the poll waits.
    startOnPty({QStringLiteral("--log"), QStringLiteral("--type"), QStringLiteral("AAD"), QStringLiteral("--position"),
                QStringLiteral("1000")});
    const Programmed programmed = programRotaryTravel();

    EXPECT_EQ(programmed.writes, QStringList({"CalR", "CalS", "CalT", "CalB", "CalO"}));
    EXPECT_GE(programmed.lastReadMs - programmed.lastWriteMs, 1000.0) << "the closing re-read waits a second";
    EXPECT_TRUE(programmed.buttonGivenBack) << "programming is over";
    EXPECT_TRUE(window().isEnabled());
    const QStringList prompts = titledPrompts();
    ASSERT_EQ(prompts.size(), 1) << prompts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts.first().startsWith(QStringLiteral("Warning: Both switching points must be defined")));
}

TEST_F(LivePollsOverPty, ProgramSensorOnASlowSensorHasItsRereadsAnswered)
{
    // A sensor that answers each line a quarter of a second later: every
    // re-read of the programming gets its reply within its own time-out.
    startOnPty({QStringLiteral("--log"), QStringLiteral("--latency"), QStringLiteral("250"), QStringLiteral("--type"),
                QStringLiteral("AAD"), QStringLiteral("--position"), QStringLiteral("1000")});
    const std::type_info &model = typeid(window().state().sensor());
    const SensorIdentity identity = window().state().Identity;
    const QString caption = window().model().caption();
    const Programmed programmed = programRotaryTravel();

    EXPECT_EQ(programmed.writes, QStringList({"CalR", "CalS", "CalT", "CalB", "CalO"}));
    EXPECT_EQ(programmed.configReplies, programmed.configRequests) << "a configuration request went unanswered";
    EXPECT_GE(programmed.configRequests, 2) << "the closing re-read";
    EXPECT_FALSE(window().link().flags().CommsFailed);
    EXPECT_TRUE(window().model().sensorPagesEnabled());
    EXPECT_EQ(typeid(window().state().sensor()), model) << "no fallback model";
    EXPECT_TRUE(window().state().Identity == identity) << "a reply taken for another: "
                                                      << window().state().Identity.TypeCode.toStdString();
    EXPECT_EQ(window().model().caption(), caption);
    const QStringList prompts = titledPrompts();
    ASSERT_EQ(prompts.size(), 1) << prompts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts.first().startsWith(QStringLiteral("Warning: Both switching points must be defined")));
}

TEST_F(LivePollsOverPty, EnvironmentalTestReportsTheNoiseOfTheRealLine)
{
    // The test's hundred readings and their delays, over the real port.
    startOnPty({QStringLiteral("--type"), QStringLiteral("AAB"), QStringLiteral("--noise"), QStringLiteral("50")});
    auto *result = control<QPlainTextEdit>("ReEnviro");
    LoopScript script;
    script.waitUntil([this] { return !entry("EdTemp")->text().isEmpty(); }, "a reading")
        .then([this] { control<QPushButton>("BtnEnviro")->click(); })
        .waitUntil([result] { return !result->toPlainText().isEmpty(); }, "the result", 30000);
    runHealth(script);

    EXPECT_EQ(control<QProgressBar>("TestProgress")->value(), control<QProgressBar>("TestProgress")->maximum());
    EXPECT_TRUE(result->toPlainText().startsWith(QStringLiteral("Rms noise = "))) << result->toPlainText().toStdString();
    EXPECT_NE(result->toPlainText(), QStringLiteral("Rms noise = 0.00% of full scale."));
    EXPECT_NE(result->toPlainText(), QStringLiteral("Comms error."));
    EXPECT_TRUE(window().isEnabled());
    EXPECT_EQ(titledPrompts(), QStringList{QStringLiteral("Warning: ") + HealthPoller::TestWarning});
}

} // namespace
