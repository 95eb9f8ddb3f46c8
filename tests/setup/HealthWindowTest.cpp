// SPDX-License-Identifier: GPL-3.0-or-later
#include "LivePageFixture.h"

#include "HealthPoller.h"
#include "SensorLink.h"
#include "SimNoise.h"
#include "Tpgraph.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

using namespace std::chrono_literals;

/// A 25 mm sensor, the kind whose Health Check page is shown.
class HealthWindow : public LivePageFixture
{
protected:
    void SetUp() override
    {
        LivePageFixture::SetUp();
        start("AAB");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no script runs against
        // a window that lacks the page.
        ASSERT_TRUE(tabVisible("TabHealth"));
    }

    QCheckBox *fault() { return control<QCheckBox>("CbSensorFault"); }
    // Ticked means the activator is in range: the tests expect it set with the activator present
    // and clear with it absent.
    QCheckBox *inRange() { return control<QCheckBox>("CbActOut"); }
    QString temperature() { return entry("EdTemp")->text(); }
    QString noiseResult() { return control<QPlainTextEdit>("ReEnviro")->toPlainText(); }

    /// Steps that wait for the next few readings to be shown.
    void waitForReadings(LoopScript &script, int count = 3)
    {
        // On the heap because the steps run later, from runHealth, when this function has long
        // returned. Both lambdas share the one number.
        auto *target = new quint64(0);
        // The target is worked out when this step runs, not when the script is built. With 7 polls
        // sent by then and a count of 3, the next step waits for the tenth "D". Requests are
        // counted, not replies, so the reply to the last one may still be on its way.
        script.then([this, target, count] { *target = sent().count(QStringLiteral("D")) + count; })
            .waitUntil(
                [this, target] {
                    return quint64(sent().count(QStringLiteral("D"))) >= *target;
                },
                "more readings");
        // The fixture takes ownership here, which keeps the number alive until after the test
        // body, and so beyond the last run of the script.
        m_counters.emplace_back(target);
    }

    std::vector<std::unique_ptr<quint64>> m_counters;
};

TEST_F(HealthWindow, TheBoxesFollowTheSensor)
{
    struct Seen {
        bool fault = false;
        bool inRange = false;
        QString temperature;
    };
    Seen healthy;
    Seen openCoil;
    Seen noActivator;
    Seen cold;
    // Builds a step that stores a snapshot of the page. The step holds a reference to its Seen,
    // which must therefore outlive runHealth; the expectations then compare the snapshots after
    // the loop has ended.
    const auto look = [this](Seen &seen) {
        return [this, &seen] { seen = {fault()->isChecked(), inRange()->isChecked(), temperature()}; };
    };
    LoopScript script;
    waitForReadings(script);
    script.then(look(healthy)).then([this] { sensor().setCoilFault(SimSensor::CoilFault::Open); });
    waitForReadings(script);
    // Each change first undoes the previous one, so every snapshot differs from the healthy state
    // by a single cause.
    script.then(look(openCoil)).then([this] {
        sensor().setCoilFault(SimSensor::CoilFault::None);
        sensor().activator().setPresence(SimActivator::Presence::Absent);
    });
    // The page shows a change only once a poll has brought it back, hence the wait between
    // changing the sensor and looking.
    waitForReadings(script);
    script.then(look(noActivator)).then([this] {
        sensor().activator().setPresence(SimActivator::Presence::Present);
        sensor().setTemperatureC(-20);
    });
    waitForReadings(script);
    script.then(look(cold));
    runHealth(script);

    EXPECT_FALSE(healthy.fault);
    EXPECT_TRUE(healthy.inRange);
    EXPECT_EQ(healthy.temperature, QStringLiteral("22 deg C"));
    EXPECT_TRUE(openCoil.fault);
    EXPECT_FALSE(noActivator.fault);
    EXPECT_FALSE(noActivator.inRange);
    EXPECT_EQ(cold.temperature, QStringLiteral("-20 deg C"));
    // With the window still open, runHealth leaves the page by selecting another tab, and that
    // must have stopped the poller.
    EXPECT_FALSE(healthPoller().isRunning());
}

TEST_F(HealthWindow, APassWithoutAReplyTicksSensorFaultAndClearsTheTemperature)
{
    struct Seen {
        bool fault = false;
        QString temperature;
    };
    Seen answered;
    Seen unanswered;
    Seen answeredAgain;
    LoopScript script;
    waitForReadings(script);
    script
        .then([&] {
            // The snapshot comes before the sensor falls silent, in the same step, so no failed
            // pass can get into it.
            answered = {fault()->isChecked(), temperature()};
            // A time-out in a tenth of a second instead of two.
            window().link().setReplyTimeout(100ms);
            sensor().faults().silent = true;
        })
        .waitUntil([this] { return fault()->isChecked(); }, "a pass without a reply")
        .then([&] {
            // Read while the sensor is still silent; once it answers again, the next pass would
            // untick the box and fill in the temperature.
            unanswered = {fault()->isChecked(), temperature()};
            sensor().faults().silent = false;
        });
    waitForReadings(script);
    script.then([&] { answeredAgain = {fault()->isChecked(), temperature()}; });
    runHealth(script);

    EXPECT_FALSE(answered.fault);
    EXPECT_EQ(answered.temperature, QStringLiteral("22 deg C"));
    EXPECT_TRUE(unanswered.fault);
    EXPECT_EQ(unanswered.temperature, QString());
    EXPECT_FALSE(answeredAgain.fault) << "the next pass polls again";
    EXPECT_EQ(answeredAgain.temperature, QStringLiteral("22 deg C"));
}

// Pausing is checked with two marks, a text put in the percentage label and the graph's slot
// number. Readings go on while paused, and neither mark may change.
TEST_F(HealthWindow, TheStrengthIsPlottedUnlessPaused)
{
    QString percent;
    int fullBefore = 0;
    QString pausedPercent;
    LoopScript script;
    waitForReadings(script);
    script.then([&] {
        percent = control<QLabel>("ActPer")->text();
        control<QPushButton>("BtnPause")->click();
    });
    // Lets a further poll go out after the click before the marks are set, so a reading already
    // under way at the pause does not disturb them.
    waitForReadings(script, 1);
    script.then([&] {
        // A paused graph keeps its last percentage while the readings go on.
        control<QLabel>("ActPer")->setText(QStringLiteral("kept"));
        fullBefore = control<Tpgraph>("StrengthGraph")->CurrentSlot();
    });
    waitForReadings(script);
    script.then([&] {
        pausedPercent = control<QLabel>("ActPer")->text();
        // Checked inside the step, since the click below resumes the plotting and the slot may
        // then move on.
        EXPECT_EQ(control<Tpgraph>("StrengthGraph")->CurrentSlot(), fullBefore) << "the graph stands still";
        EXPECT_EQ(control<QPushButton>("BtnPause")->text(), QStringLiteral("Start"));
        control<QPushButton>("BtnPause")->click();
    });
    runHealth(script);

    EXPECT_TRUE(percent.endsWith(QLatin1Char('%')));
    EXPECT_NE(percent, QStringLiteral("0%"));
    EXPECT_EQ(pausedPercent, QStringLiteral("kept"));
    EXPECT_EQ(control<QPushButton>("BtnPause")->text(), QStringLiteral("Pause"));
}

struct EnvironmentTestCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char *label;
    double sigma;
    /// The result line; nullptr for any non-zero figure.
    const char *expected;
};

class HealthEnvironmentalTest : public HealthWindow, public ::testing::WithParamInterface<EnvironmentTestCase> {};

TEST_P(HealthEnvironmentalTest, ReportsTheNoiseOfAHundredReadings)
{
    const EnvironmentTestCase &c = GetParam();
    sensor().noise().setSigma(c.sigma);
    bool windowDisabledDuringTest = false;
    LoopScript script;
    waitForReadings(script);
    // The window's state is sampled halfway through, while the result is still to come. The two
    // longer time-outs leave room for the hundred readings, which the default of 5 seconds might
    // not.
    script.then([this] { control<QPushButton>("BtnEnviro")->click(); })
        .waitUntil([this] { return control<QProgressBar>("TestProgress")->value() >= 50; }, "half the test", 30000)
        .then([&] { windowDisabledDuringTest = !window().isEnabled(); })
        .waitUntil([this] { return !noiseResult().isEmpty(); }, "the result", 30000);
    runHealth(script);

    EXPECT_TRUE(windowDisabledDuringTest);
    EXPECT_TRUE(window().isEnabled());
    EXPECT_EQ(titledPrompts(), QStringList{QStringLiteral("Warning: ") + HealthPoller::TestWarning});
    // Without noise the result line is known exactly. With a sigma of 50 the figure varies, so
    // only its beginning is checked and that it is not zero.
    if (c.expected) {
        EXPECT_EQ(noiseResult(), QLatin1String(c.expected));
    } else {
        EXPECT_TRUE(noiseResult().startsWith(QStringLiteral("Rms noise = "))) << noiseResult().toStdString();
        EXPECT_NE(noiseResult(), QStringLiteral("Rms noise = 0.00% of full scale."));
    }
}

INSTANTIATE_TEST_SUITE_P(Noise, HealthEnvironmentalTest,
                         ::testing::Values(EnvironmentTestCase{"StillActivator", 0.0, "Rms noise = 0.00% of full scale."},
                                           EnvironmentTestCase{"NoisyActivator", 50.0, nullptr}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(HealthWindow, ATestWhoseLastReadingIsMissingIsACommsError)
{
    LoopScript script;
    waitForReadings(script);
    // The sensor goes silent once progress reaches 98, so the end of the test gets no reply. The
    // first prompt is the warning shown at the start, which makes the error message the second.
    script.then([this] { control<QPushButton>("BtnEnviro")->click(); })
        .waitUntil([this] { return control<QProgressBar>("TestProgress")->value() >= 98; }, "98 readings", 30000)
        .then([this] { sensor().faults().silent = true; })
        .waitUntil([this] { return promptTexts().size() == 2; }, "the message", 10000)
        .then([this] { sensor().faults().silent = false; });
    runHealth(script);

    EXPECT_EQ(titledPrompts().last(), QStringLiteral("Error: Comms error."));
    EXPECT_TRUE(noiseResult().isEmpty());
    EXPECT_TRUE(window().isEnabled());
}

TEST_F(HealthWindow, ClosingDuringTheLoopEndsItQuietly)
{
    LoopScript script;
    waitForReadings(script);
    // Closing has to be the last step: runLoop fails a script that still has steps when the loop
    // has ended. It also selects no other tab once the window is closed.
    script.then([this] { window().close(); });
    runHealth(script);
    // runHealth waits for the poller to stop, not for the window to disappear, so that is awaited
    // separately.
    waitFor([this] { return !window().isVisible(); }, 2000);
    EXPECT_FALSE(healthPoller().isRunning());
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(promptTexts().isEmpty());
}

TEST_F(HealthWindow, ClosingDuringTheTestEndsItWithoutAResultOrAMessage)
{
    LoopScript script;
    waitForReadings(script);
    script.then([this] { control<QPushButton>("BtnEnviro")->click(); })
        .waitUntil([this] { return control<QProgressBar>("TestProgress")->value() >= 5; }, "a few readings")
        .then([this] { window().close(); });
    runHealth(script);
    waitFor([this] { return !window().isVisible(); }, 2000);
    EXPECT_FALSE(healthPoller().isRunning());
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(noiseResult().isEmpty());
    // The warning from starting the test is the only prompt allowed; an error message after
    // closing would make the list longer.
    EXPECT_EQ(promptTexts(), QStringList{HealthPoller::TestWarning});
}

// Closed while a poll waits for its reply: the poll ends there and the page
// keeps what it showed, the sensor fault of the last reading included.
TEST_F(HealthWindow, ClosingWhileAPollWaitsLeavesThePageAsItWas)
{
    // Set before the loop starts, so that every poll stays open long enough for the window to be
    // closed in the middle of one.
    answerAfter(250);
    LoopScript script;
    script.then([this] { sensor().setCoilFault(SimSensor::CoilFault::Open); })
        .waitUntil([this] { return fault()->isChecked(); }, "the fault shown", 10000);
    // Right after the next "D" went out: its reply is a quarter of a second away.
    waitForReadings(script, 1);
    QString shownTemperature;
    script.then([&] {
        shownTemperature = temperature();
        window().close();
    });
    runHealth(script);
    waitFor([this] { return !window().isVisible(); }, 3000);

    EXPECT_FALSE(healthPoller().isRunning());
    EXPECT_TRUE(fault()->isChecked()) << "the page was changed after the poll was cancelled";
    EXPECT_EQ(temperature(), shownTemperature);
    // Rules out that the comparison above passes merely because both texts are empty.
    EXPECT_FALSE(shownTemperature.isEmpty());
    EXPECT_TRUE(promptTexts().isEmpty());
}

// A sensor that answers a quarter of a second later: the window closed
// while the test waits for a reading goes at once, and the test ends
// without a word and without another poll.
TEST_F(HealthWindow, ClosingDuringTheTestOnASlowSensorEndsItAtOnce)
{
    answerAfter(250);
    QElapsedTimer closing;
    qsizetype sentAtClose = 0;
    LoopScript script;
    waitForReadings(script, 1);
    script.then([this] { control<QPushButton>("BtnEnviro")->click(); })
        .waitUntil(
            [this] {
                // Closed while a poll waits for its reply, its "D" received.
                return control<QProgressBar>("TestProgress")->value() >= 3
                    && port().outBuffFree() == SerialPort::BufferSize;
            },
            "a few readings", 10000)
        .then([&] {
            // Marks the end of the sent lines just before closing. With 12 lines sent by then,
            // mid(12) below yields whatever followed, and an empty list if nothing did.
            sentAtClose = sent().size();
            closing.start();
            window().close();
        });
    runHealth(script);
    waitFor([this] { return !window().isVisible(); }, 3000);
    // Taken before the extra wait below, which would otherwise add its 600 ms to the measured
    // time.
    const qint64 closedAfterMs = closing.elapsed();
    // Longer than a pass of the test: a poll that went on would be seen.
    QTest::qWait(600);

    // The limit is below the 3000 ms allowed for the wait above, so a window that closes but does
    // so slowly still fails here.
    EXPECT_LT(closedAfterMs, 2000);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(sent().mid(sentAtClose), QStringList()) << "nothing goes to the sensor after closing";
    EXPECT_TRUE(noiseResult().isEmpty());
    EXPECT_EQ(promptTexts(), QStringList{HealthPoller::TestWarning}) << "no \"Comms error.\"";
    EXPECT_FALSE(healthPoller().isRunning());
}

} // namespace
