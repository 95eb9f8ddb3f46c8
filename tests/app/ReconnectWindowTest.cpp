// SPDX-License-Identifier: GPL-3.0-or-later
// A sensor unplugged and plugged in again, seen from the window: in process
// on the simulated sensor, and over the real serial stack on verrolink-sim's
// pseudo-terminal reached through a stable link.
#include "MainWindowFixture.h"

#include "AutoSetupPoller.h"
#include "SensorSession.h"
#include "GraphDisplay.h"
#include "GraphRun.h"
#include "GraphPage.h"
#include "HealthPoller.h"
#include "SensorSession.h"
#include "PortMap.h"
#include "QtSerialPortBackend.h"
#include "Reconnector.h"
#include "SessionModel.h"
#include "SimProcess.h"
#include "TFrmComms.h"
#include "TerminalPage.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>

namespace {

/// The simulated sensor's port, counting how often anyone looks for its device.
class LookCountingPort : public SimulatedPort
{
public:
    // Counts the call and leaves the answer to the simulated port. The tests read the activity of
    // the watch off this count, since looking for the device sends no command that they could
    // record.
    bool isPortAvailable(int n) const override
    {
        ++m_looks;
        return SimulatedPort::isPortAvailable(n);
    }
    int looks() const { return m_looks; }

private:
    // Mutable because isPortAvailable() is const and still has to count.
    mutable int m_looks = 0;
};

/// What ran on the link when the device went.
enum class LinkWork { GraphRun, AutoSetupPoll, HealthPoll, TypedCommand, Nothing };

/// The window, started and in write mode, as the user sees it around an
/// unplugged sensor.
class ReconnectWindowBase : public MainWindowFixture
{
protected:
    Reconnector &reconnector() { return window().session().reconnector(); }
    GraphRun &graphLoop() { return window().session().graphRun(); }
    AutoSetupPoller &autoSetupPoller() { return window().session().autoSetupPoll(); }
    HealthPoller &healthPoller() { return window().session().healthPoll(); }

    /// Starts what the case runs on its page, which is active by now.
    void startWork(LinkWork work)
    {
        // The polls start with their pages; a run is started by its button.
        if (work == LinkWork::GraphRun)
            QTest::mouseClick(window().graphPage().BtnStartGraph(), Qt::LeftButton);
    }

    // Tells whether the loop behind the work runs. A typed command and an idle link have no loop,
    // so for them the answer is false and a wait for it would run into its timeout.
    bool isRunning(LinkWork work)
    {
        switch (work) {
        case LinkWork::GraphRun:
            return graphLoop().isRunning();
        case LinkWork::AutoSetupPoll:
            return autoSetupPoller().isRunning();
        case LinkWork::HealthPoll:
            return healthPoller().isRunning();
        case LinkWork::TypedCommand:
        case LinkWork::Nothing:
            break;
        }
        return false;
    }
    // Asks all three loops and not just the one of the case, so a loop that nobody started is
    // caught too.
    bool anyLoopRunning()
    {
        return graphLoop().isRunning() || autoSetupPoller().isRunning() || healthPoller().isRunning();
    }

    /// Counts what the running work shows: graph readings or live readings.
    std::unique_ptr<QSignalSpy> readingsOf(LinkWork work)
    {
        // A graph run is counted by graphReadingTaken, the two polls by liveReadingChanged. The
        // works without a loop get the second spy as well, but no test waits for its count. A spy
        // records only from its creation on, so earlier readings are not included.
        if (work == LinkWork::GraphRun)
            return std::make_unique<QSignalSpy>(&window().model(), &SessionModel::graphReadingTaken);
        return std::make_unique<QSignalSpy>(&window().model(), &SessionModel::liveReadingChanged);
    }

    /// Waits until the port's loss has been noticed and every activity has ended.
    void waitForTheLoss()
    {
        // Noticing the loss and ending the activities are separate steps, so each has up to 5
        // seconds. A failing ASSERT leaves only this helper, which is why the callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QTest::qWaitFor([this] { return reconnector().isDisconnected(); }, 5000))
            << "the loss was not noticed";
        ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().isIdle() && !anyLoopRunning(); }, 5000))
            << "an activity goes on after the loss";
    }

    /// What the window shows while the device is gone and watched for.
    void expectShownAsWaiting()
    {
        // Relies on the history having been cleared after the start: an earlier box would count
        // here as well.
        EXPECT_TRUE(promptTexts().isEmpty()) << "a box: " << promptTexts().join(u'|').toStdString();
        EXPECT_EQ(window().windowTitle(), QStringLiteral("VerroLink - Sensor disconnected"));
        EXPECT_EQ(window().statusPanelText(1), QStringLiteral("Sensor disconnected: waiting for it to come back"));
        EXPECT_FALSE(window().isWriteMode()) << "write mode is left, as after a lost sensor";
        EXPECT_FALSE(item("AllowChanges").isChecked());
    }

    // Waits for what the user gets to see, not for the reconnector's own state. Only the beginning
    // of the status text is compared, the rest is left open. On a timeout it returns false, so the
    // caller has to check the result.
    bool waitForReconnected(int timeoutMs = 10000)
    {
        return QTest::qWaitFor(
            [this] { return window().statusPanelText(1).startsWith(QStringLiteral("Reconnected after ")); },
            timeoutMs);
    }
};

// --- In process, on the simulated sensor ----------------------------------------

class ReconnectWindow : public ReconnectWindowBase
{
protected:
    /// The window on a 25 mm simulated sensor, started, in write mode, with
    /// the caption and restore point of that sensor noted; setup may change
    /// its stored configuration first.
    void startSensor(const std::function<void(SimConfig &)> &setup = {})
    {
        makeWindow("Comport=1\n" + Defaults);
        auto port = std::make_unique<LookCountingPort>();
        // Noted before the port is moved into createOn(). It does not own the port; the tests
        // unplug, plug in and question the port through it.
        m_sim = port.get();
        // Replies take no simulated line time. The typed command case switches to paced timing
        // later, once the start is over.
        m_sim->setTiming(SimulatedPort::Timing::Instant);
        ASSERT_TRUE(m_sim->sensor().setType("AAB"));
        // Runs before the window has read the configuration, so the change is already part of the
        // restore point noted below.
        if (setup)
            setup(m_sim->sensor().config());
        ASSERT_NO_FATAL_FAILURE(createOn(std::move(port)));
        window().show();
        startUp();
        ASSERT_FALSE(window().link().flags().CommsFailed);
        choose("AllowChanges");
        ASSERT_TRUE(window().isWriteMode());
        // The title that a reconnect has to bring back, although write mode is off by then.
        m_caption = window().windowTitle();
        m_restorePoint = window().state().RestoreText;
        // With an empty restore point the later comparisons would prove nothing.
        ASSERT_FALSE(m_restorePoint.isEmpty());
        window().prompts().clearHistory();
    }

    LookCountingPort &sim() { return *m_sim; }

    /// The command lines the sensor received, without bare carriage returns.
    QStringList commandsReceived() const
    {
        QStringList lines;
        // Empty records are left out, so received lines of "", "V", "", "C" come back as "V", "C"
        // and can be compared with a plain list of commands.
        for (const SimulatedPort::LineRecord &r : m_sim->receivedLines()) {
            if (!r.line.isEmpty())
                lines << QString::fromLatin1(r.line);
        }
        return lines;
    }

    LookCountingPort *m_sim = nullptr;
    QString m_caption;
    QString m_restorePoint;
};

struct UnplugCase {
    const char *name;
    const char *tab;
    LinkWork work;
    /// The page keeps the connection check off while it is shown, so no
    /// probe goes out between its own requests.
    bool checkKeptOff;
};

class UnplugAndPlugBack : public ReconnectWindow, public ::testing::WithParamInterface<UnplugCase>
{
};

// Takes the window through one full round: work started, device gone, window waiting, device back.
// The page, the title and the restore point have to survive the round, and so does a running loop.
// Write mode does not: it is left at the loss and stays off until the user allows changes again.
TEST_P(UnplugAndPlugBack, NoBoxTheWindowWaitsAndTheSameSensorResumesWhatRan)
{
    const UnplugCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSensor());
    // The tab has to be offered for this sensor type, or the click could not reach the page the
    // case is about.
    ASSERT_TRUE(tabVisible(c.tab));
    clickTab(c.tab);
    startWork(c.work);
    const std::unique_ptr<QSignalSpy> readings = readingsOf(c.work);

    if (c.work == LinkWork::TypedCommand) {
        // The sensor answers slowly, so the device goes while the reply is awaited.
        sim().setTiming(SimulatedPort::Timing::Paced);
        // The 250 ms before the reply leave time to see "V" arrive at the sensor and to unplug it
        // while the answer is still due. With an instant reply nothing would be pending at the
        // unplug.
        sim().setReplyLatencyMs(250);
        sim().clearReceivedLines();
        QTest::keyClicks(window().terminalPage().EDCentry(), QStringLiteral("V"));
        QTest::keyClick(window().terminalPage().EDCentry(), Qt::Key_Return);
        // Waits until the sensor has the command. An unplug before that would test a command that
        // was never sent, not one whose reply is lost.
        ASSERT_TRUE(QTest::qWaitFor([this] { return commandsReceived() == QStringList{QStringLiteral("V")}; }, 3000));
        ASSERT_TRUE(window().owner().hasUserActions()) << "the command is no longer waiting";
    } else if (c.work != LinkWork::Nothing) {
        // Three readings show that requests and replies really go round; a loop can count as
        // running before its first reading.
        ASSERT_TRUE(QTest::qWaitFor([&] { return isRunning(c.work) && readings->size() >= 3; }, 10000))
            << "no readings before the unplug";
    } else {
        // The start and the page change have to be finished, so the unplug meets no request under
        // way.
        ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().isIdle(); }, 5000));
    }

    sim().unplug();
    ASSERT_NO_FATAL_FAILURE(waitForTheLoss());
    expectShownAsWaiting();
    EXPECT_EQ(window().activePage(), page(c.tab));
    // The watch has looked for the device at least once before it comes back.
    const int looks = sim().looks();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim().looks() > looks; }, 3000)) << "nobody looks for the device";

    // Cleared while no loop runs, so the readings counted after the plug-in are new ones.
    readings->clear();
    // Without arguments the same sensor comes back, which is the condition for resuming the
    // session.
    ASSERT_TRUE(sim().plugIn());
    ASSERT_TRUE(waitForReconnected()) << window().statusPanelText(1).toStdString();

    EXPECT_EQ(window().activePage(), page(c.tab)) << "the page stays";
    EXPECT_EQ(window().windowTitle(), m_caption);
    EXPECT_EQ(window().state().RestoreText, m_restorePoint) << "the restore point is kept";
    if (c.checkKeptOff)
        EXPECT_FALSE(window().check().isActive()) << "a connection check is due on a page that keeps it off";
    // Only the three loops are expected back. After a typed command or on an idle page the
    // reconnect must not start one.
    if (c.work == LinkWork::GraphRun || c.work == LinkWork::AutoSetupPoll || c.work == LinkWork::HealthPoll) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return isRunning(c.work) && readings->size() >= 3; }, 10000))
            << "what ran does not run again";
    } else {
        EXPECT_FALSE(anyLoopRunning()) << "a loop started that was not running";
    }
    EXPECT_TRUE(promptTexts().isEmpty()) << "a box: " << promptTexts().join(u'|').toStdString();
    EXPECT_FALSE(window().isWriteMode()) << "changes are allowed again only by the user";

    if (c.work == LinkWork::TypedCommand) {
        // Once changes are allowed again the terminal is the user's as before.
        choose("AllowChanges");
        QLineEdit *entry = window().terminalPage().EDCentry();
        ASSERT_TRUE(entry->isEnabled());
        // Emptied again, so the list below shows that typing one command sends exactly one, with
        // nothing left over from the command that was cut off.
        sim().clearReceivedLines();
        QTest::keyClicks(entry, QStringLiteral("V"));
        QTest::keyClick(entry, Qt::Key_Return);
        settle();
        EXPECT_EQ(commandsReceived(), QStringList{QStringLiteral("V")});
        EXPECT_TRUE(window().terminalPage().MMresponse()->toPlainText().contains(QStringLiteral("123456")))
            << "no reply shown";
    }
}

// The five rows take each LinkWork value once. A false at the end of a row means that nothing is
// asserted about the connection check, not that a check has to be due.
INSTANTIATE_TEST_SUITE_P(Activities, UnplugAndPlugBack,
                         ::testing::Values(
                             UnplugCase{"DuringAGraphRun", "TabSheet6", LinkWork::GraphRun, true},
                             UnplugCase{"DuringTheAutoSetupPoll", "TabAutoSet", LinkWork::AutoSetupPoll, true},
                             UnplugCase{"DuringTheHealthCheckPoll", "TabHealth", LinkWork::HealthPoll, true},
                             UnplugCase{"DuringATypedCommand", "TabSheet5", LinkWork::TypedCommand, true},
                             UnplugCase{"WhileIdle", "TabSheet4", LinkWork::Nothing, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Another sensor plugged in ------------------------------------------------------

struct ReplacedCase {
    const char *name;
    const char *tab;
    // Has to be work with a loop: the test waits for isRunning() and three readings, which a typed
    // command or an idle page would never deliver.
    LinkWork work;
    const char *typeCode;
    // Handed to plugIn() with the type. It has to turn up again in the detected identity and in
    // the text of the prompt.
    const char *sensorId;
    /// The page keeps the connection check off while it is shown.
    bool checkKeptOff;
};

class AnotherSensorPluggedIn : public ReconnectWindow, public ::testing::WithParamInterface<ReplacedCase>
{
};

// The counterpart to the resumed session: the sensor that comes back is not the one that left, so
// its identity and restore point replace the old ones, one prompt names it, and the loop that ran
// before stays stopped.
TEST_P(AnotherSensorPluggedIn, IsDetectedAfreshNamedOnceAndNothingResumes)
{
    const ReplacedCase &c = GetParam();
    // Set apart from the factory's configuration that a new sensor brings.
    ASSERT_NO_FATAL_FAILURE(startSensor([](SimConfig &config) { config.setParam(SimConfig::Shift, 0x0010); }));
    clickTab(c.tab);
    startWork(c.work);
    const std::unique_ptr<QSignalSpy> readings = readingsOf(c.work);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isRunning(c.work) && readings->size() >= 3; }, 10000));
    QSignalSpy replaced(&reconnector(), &Reconnector::replaced);

    sim().unplug();
    ASSERT_NO_FATAL_FAILURE(waitForTheLoss());
    // Emptied between the loss and the plug-in, so the first command recorded is the first one the
    // new sensor got.
    sim().clearReceivedLines();
    ASSERT_TRUE(sim().plugIn(c.typeCode, c.sensorId));
    ASSERT_TRUE(QTest::qWaitFor([&] { return replaced.size() == 1; }, 10000)) << "no detection of the new sensor";
    // The signal and the box need not come together, so the box has its own wait. settle() then
    // leaves room for a second box, which the exact comparison of the prompts would catch.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !promptTexts().isEmpty(); }, 5000)) << "the new sensor is not named";
    settle();

    const SensorIdentity &identity = window().state().Identity;
    EXPECT_EQ(identity.TypeCode, QString::fromLatin1(c.typeCode));
    EXPECT_EQ(identity.SensorId, QString::fromLatin1(c.sensorId));
    // Only the first three commands are fixed, and what follows them is left open: V, V, C and
    // then more passes, V, C alone does not.
    EXPECT_EQ(commandsReceived().mid(0, 3), QStringList({"V", "V", "C"})) << "a full detection";
    EXPECT_EQ(titledPrompts(), QStringList{QStringLiteral("Information: ") + Reconnector::anotherSensorText(identity)});
    // value(0) gives an empty string for an empty list, so a missing prompt fails this check
    // instead of reading past the end.
    EXPECT_TRUE(promptTexts().value(0).contains(QString::fromLatin1(c.sensorId)));
    EXPECT_NE(window().state().RestoreText, m_restorePoint);
    EXPECT_EQ(window().state().RestoreText, window().state().ConfigText) << "the new sensor's own restore point";
    EXPECT_NE(window().windowTitle(), Reconnector::DisconnectedCaption);
    EXPECT_FALSE(reconnector().isDisconnected());
    EXPECT_FALSE(anyLoopRunning()) << "the other sensor's session resumed";
    if (c.checkKeptOff)
        EXPECT_FALSE(window().check().isActive()) << "a connection check is due on a page that keeps it off";
    EXPECT_FALSE(window().isWriteMode());
}

// The two rows differ in page, loop and new type. The rotary row asserts nothing about the
// connection check, the linear row expects it to be inactive.
INSTANTIATE_TEST_SUITE_P(
    Replacements, AnotherSensorPluggedIn,
    ::testing::Values(ReplacedCase{"RotaryDuringAGraphRun", "TabSheet6", LinkWork::GraphRun, "AAD", "654321", false},
                      ReplacedCase{"LinearDuringTheHealthCheckPoll", "TabHealth", LinkWork::HealthPoll, "AAI",
                                   "654322", true}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Gone for good, or not watched for ---------------------------------------------

TEST_F(ReconnectWindow, GoneForGoodTheDeviceIsLookedForTwiceASecondAndTheMenusStillWork)
{
    ASSERT_NO_FATAL_FAILURE(startSensor());
    // Nothing may be under way at the unplug, so it is an idle link that has to notice the loss.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().isIdle(); }, 5000));
    sim().unplug();
    ASSERT_NO_FATAL_FAILURE(waitForTheLoss());
    sim().clearReceivedLines();

    const int looksBefore = sim().looks();
    QElapsedTimer watched;
    watched.start();
    QTest::qWait(2000);
    const int looks = sim().looks() - looksBefore;
    // Uses the time that really passed, as the wait can last longer than asked for. At two looks a
    // second, 2000 ms make 4 intervals. One look more is allowed because the span need not start
    // in step with the watch, so up to 5 pass. The lower bound of 2 leaves room for a slow
    // machine.
    const qint64 intervals = watched.elapsed() / Reconnector::WatchInterval.count();
    EXPECT_GE(looks, 2) << "the watch stopped";
    EXPECT_LE(looks, intervals + 1) << "the device is looked for more often than the watch's interval";
    EXPECT_TRUE(commandsReceived().isEmpty());
    expectShownAsWaiting();

    // Comms, Setup opens its dialog; closed again, nothing has changed.
    choose("Setup1");
    ASSERT_NE(window().comms(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().comms()->isVisible(); }, 3000)) << "no Setup dialog";
    // Closes the dialog as cancelling does. The object stays, for its visibility is asked
    // afterwards.
    window().comms()->reject();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window().comms()->isVisible(); }, 3000));
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();

    // Detect Sensor finds nobody: at most its one box, and the watch goes on.
    choose("DetectSensor1");
    EXPECT_LE(promptTexts().size(), 1) << promptTexts().join(u'|').toStdString();
    EXPECT_TRUE(reconnector().isDisconnected());
    // Counted after the detection has returned, so looks made by the detection cannot pass for
    // those of the watch.
    const int looksAfterDetect = sim().looks();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim().looks() > looksAfterDetect; }, 3000)) << "the watch stopped";

    // Still watched for: the sensor back at last resumes the session.
    window().prompts().clearHistory();
    // The failed detection in between must not have ended the old session: the same sensor still
    // resumes it, under the title noted at the start.
    ASSERT_TRUE(sim().plugIn());
    EXPECT_TRUE(waitForReconnected()) << window().statusPanelText(1).toStdString();
    EXPECT_EQ(window().windowTitle(), m_caption);
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();
}

TEST_F(ReconnectWindow, WithReconnectingSwitchedOffALossIsToldAndNothingIsWatched)
{
    ASSERT_NO_FATAL_FAILURE(startSensor());
    ASSERT_TRUE(item("ReconnectAutomatically").isChecked()) << "on by default";
    // The item is a toggle that starts out checked, so choosing it once switches reconnecting off.
    // This has to happen before the unplug, as the case is about a loss that is never watched for.
    choose("ReconnectAutomatically");
    ASSERT_FALSE(item("ReconnectAutomatically").isChecked());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().isIdle(); }, 5000));

    sim().unplug();
    ASSERT_NO_FATAL_FAILURE(waitForTheLoss());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("VerroLink - Sensor disconnected"));
    // The same text as in the watched case, but without the promise to wait for the sensor.
    EXPECT_EQ(window().statusPanelText(1), QStringLiteral("Sensor disconnected"));
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();

    // Taken before the plug-in, so one look at the returned device would already show. At two
    // looks a second the 1500 ms below would hold about three, so an unchanged count means that no
    // watch runs.
    const int looksBefore = sim().looks();
    ASSERT_TRUE(sim().plugIn());
    sim().clearReceivedLines();
    QTest::qWait(1500);
    EXPECT_EQ(sim().looks(), looksBefore) << "the device is looked for";
    EXPECT_TRUE(commandsReceived().isEmpty());
    // The sensor is there again, yet the window stays disconnected, because nothing looks for it.
    EXPECT_TRUE(reconnector().isDisconnected());
    EXPECT_EQ(window().statusPanelText(1), QStringLiteral("Sensor disconnected"));
}

// --- Over a pseudo-terminal, through a stable link -----------------------------------

struct PtyCase {
    const char *name;
    const char *tab;
    // Has to be work with a loop, as the test waits for its readings before and after the plug-in.
    LinkWork work;
};

/// The window on verrolink-sim's pseudo-terminal, port 1 mapped to the
/// simulator's stable link, which follows the device across plug-ins.
class ReconnectOverPty : public ReconnectWindowBase, public ::testing::WithParamInterface<PtyCase>
{
protected:
    void SetUp() override
    {
        ReconnectWindowBase::SetUp();
        m_savedPorts = qgetenv(PortMap::EnvironmentVariable);
    }

    void TearDown() override
    {
        // The base is torn down while the simulator still runs, so its end is not taken for
        // another unplug. The variable is put back last, when nothing of this case uses the
        // mapping any more.
        ReconnectWindowBase::TearDown();
        m_sim.reset();
        qputenv(PortMap::EnvironmentVariable, m_savedPorts);
    }

    // Starts the simulator, maps port 1 to its link and starts the window on the real serial
    // backend, in write mode. The simulator comes first because the link has to lead to a device
    // before the port is opened. The title, the restore point and the emptied prompt history are
    // what the test compares with later.
    void startOverPty()
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString link = m_dir.filePath(QStringLiteral("sensor"));
        m_sim = std::make_unique<SimProcess>(
            QStringList{QStringLiteral("--type"), QStringLiteral("AAB"), QStringLiteral("--link"), link});
        ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim did not start";
        // The variable takes bytes, and encodeName() gives the path in the encoding used for file
        // names.
        qputenv(PortMap::EnvironmentVariable, "1=" + QFile::encodeName(link));
        makeWindow("Comport=1\n" + Defaults);
        // No SimulatedPort here: the loss and the return have to be noticed through the system's
        // serial device, and there is no count of looks or record of commands to check.
        ASSERT_NO_FATAL_FAILURE(createOn(std::make_unique<QtSerialPortBackend>()));
        window().show();
        startUp();
        ASSERT_FALSE(window().link().flags().CommsFailed);
        choose("AllowChanges");
        ASSERT_TRUE(window().isWriteMode());
        m_caption = window().windowTitle();
        m_restorePoint = window().state().RestoreText;
        window().prompts().clearHistory();
    }

    // Holds the link. The directory is removed with the fixture, after TearDown() has ended the
    // simulator that uses it.
    QTemporaryDir m_dir;
    std::unique_ptr<SimProcess> m_sim;
    QByteArray m_savedPorts;
    QString m_caption;
    QString m_restorePoint;
};

// The same round as for the simulated port, but with a separate process and a real device file, so
// the waits for readings and for the reconnect are longer, up to 15 seconds each.
TEST_P(ReconnectOverPty, WhatRanRunsAgainAfterTheDeviceIsBack)
{
    const PtyCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOverPty());
    clickTab(c.tab);
    startWork(c.work);
    const std::unique_ptr<QSignalSpy> readings = readingsOf(c.work);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isRunning(c.work) && readings->size() >= 3; }, 15000))
        << "no readings before the unplug";

    // The simulator runs in its own process, so the unplug is a signal here, and SIGUSR2 further
    // down is the plug-in.
    m_sim->sendSignal(SIGUSR1);
    ASSERT_NO_FATAL_FAILURE(waitForTheLoss());
    expectShownAsWaiting();
    EXPECT_EQ(window().activePage(), page(c.tab));

    // Cleared while no loop runs, so old readings cannot satisfy the wait at the end.
    readings->clear();
    m_sim->sendSignal(SIGUSR2);
    ASSERT_TRUE(waitForReconnected(15000)) << window().statusPanelText(1).toStdString();
    EXPECT_EQ(window().activePage(), page(c.tab));
    EXPECT_EQ(window().windowTitle(), m_caption);
    EXPECT_EQ(window().state().RestoreText, m_restorePoint);
    EXPECT_TRUE(QTest::qWaitFor([&] { return isRunning(c.work) && readings->size() >= 3; }, 15000))
        << "no readings after the plug-in";
    EXPECT_TRUE(promptTexts().isEmpty()) << "a box: " << promptTexts().join(u'|').toStdString();
}

// One row for each kind of reading: the graph run is counted by graph readings, the poll by live
// readings.
INSTANTIATE_TEST_SUITE_P(Activities, ReconnectOverPty,
                         ::testing::Values(PtyCase{"GraphRun", "TabSheet6", LinkWork::GraphRun},
                                           PtyCase{"AutoSetupPoll", "TabAutoSet", LinkWork::AutoSetupPoll}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
