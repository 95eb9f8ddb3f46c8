// SPDX-License-Identifier: GPL-3.0-or-later
// Activities that meet on the link, seen from the window, against a sensor
// that takes its time to answer: in process on the simulated sensor with a
// reply latency, and over the real serial stack on verrolink-sim's
// pseudo-terminal.
#include "MainWindowFixture.h"
#include "AutoSetupLiveView.h"

#include "AutoSetupPoller.h"
#include "GraphDisplay.h"
#include "GraphPage.h"
#include "HealthPoller.h"
#include "SensorSession.h"
#include "QtSerialPortBackend.h"
#include "SessionModel.h"
#include "SimProcess.h"
#include "TFrmComms.h"
#include "TerminalCommands.h"
#include "TerminalPage.h"
#include "Tpgraph.h"
#include "Watchdog.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

enum class Transport {
    InProcess, ///< the simulated sensor behind the in-process port
    Pty,       ///< verrolink-sim on a pseudo-terminal, through QSerialPort
};

/// A line the sensor received, stamped in ms on the sensor's own clock.
struct Received {
    double atMs = 0.0;
    QString line;
};

QStringList linesOf(const QList<Received> &received)
{
    QStringList lines;
    for (const Received &r : received)
        lines << r.line;
    return lines;
}

/// The window on a 25 mm sensor ("AAB", Health Check shown) that answers
/// after a reply latency, in write mode on Graph Display.
class OneOwnerWindow : public MainWindowFixture
{
protected:
    static constexpr int LatencyMs = 50;
    static constexpr int TimeoutMs = int(ExchangeRequest::DefaultTimeout.count());

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        m_sim.reset();
    }

    /// simArguments are added to the simulator's command line over the
    /// pseudo-terminal.
    void startOn(Transport transport, int latencyMs = LatencyMs, const QStringList &simArguments = {})
    {
        m_transport = transport;
        makeWindow("Comport=1\n" + Defaults);
        if (transport == Transport::InProcess) {
            ASSERT_NO_FATAL_FAILURE(createSimulated("AAB"));
            port().setTiming(SimulatedPort::Timing::Paced);
            port().setReplyLatencyMs(latencyMs);
        } else {
            m_sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--type"), QStringLiteral("AAB"),
                                                             QStringLiteral("--latency"), QString::number(latencyMs),
                                                             QStringLiteral("--log")}
                                                 + simArguments);
            ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim did not start";
            ASSERT_NO_FATAL_FAILURE(createOn(std::make_unique<QtSerialPortBackend>()));
        }
        window().show();
        startUp();
        ASSERT_FALSE(window().link().flags().CommsFailed);
        choose("AllowChanges");
        ASSERT_TRUE(window().isWriteMode());
        window().prompts().clearHistory();
    }

    /// Every line the sensor received since it started, bare carriage
    /// returns included.
    QList<Received> received()
    {
        if (m_transport == Transport::Pty) {
            for (const SimProcess::Logged &logged : m_sim->takeLogged())
                m_logged.append({logged.atMs, logged.line});
            return m_logged;
        }
        QList<Received> lines;
        for (const SimulatedPort::LineRecord &r : port().receivedLines())
            lines.append({r.atMs, QString::fromLatin1(r.line)});
        return lines;
    }
    QStringList receivedSince(qsizetype mark) { return linesOf(received().mid(mark)); }

    /// A click on the page's tab, without waiting for the page change it starts.
    void pressTab(const char *name)
    {
        PageControl &pages = window().pageControl();
        const int index = pages.indexOf(page(name));
        ASSERT_GE(index, 0);
        QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->tabRect(index).center());
    }

    QLineEdit *commandEntry() { return window().terminalPage().EDCentry(); }
    /// Types text into the Terminal page's entry and presses Enter.
    void type(const QString &text)
    {
        QTest::keyClicks(commandEntry(), text);
        QTest::keyClick(commandEntry(), Qt::Key_Return);
    }

    bool pageChangeHoldsTheLink()
    {
        const Activity *holder = window().owner().holder();
        return holder && holder->kind() == ActivityKind::PageChange;
    }

    AutoSetupPoller &autoSetupPoller() { return window().session().autoSetupPoll(); }
    HealthPoller &healthPoller() { return window().session().healthPoll(); }

    Transport m_transport = Transport::InProcess;
    std::unique_ptr<SimProcess> m_sim;
    QList<Received> m_logged;
};

std::string transportName(Transport transport)
{
    return transport == Transport::InProcess ? "InProcess" : "OverPty";
}

// --- File, Exit while the Health Check page is being entered ------------------

class ExitWhileEnteringHealthCheck : public OneOwnerWindow, public ::testing::WithParamInterface<Transport>
{
};

TEST_P(ExitWhileEnteringHealthCheck, NoPollStartsNothingMoreIsSentAndTheWindowCloses)
{
    ASSERT_NO_FATAL_FAILURE(startOn(GetParam()));
    ASSERT_TRUE(tabVisible("TabHealth"));
    const qsizetype mark = received().size();

    pressTab("TabHealth");
    // Inside the page change's wait before its re-read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return pageChangeHoldsTheLink(); }, 1000));
    QTest::qWait(300);
    ASSERT_TRUE(pageChangeHoldsTheLink()) << "the re-read's wait is over already";
    item("Exit1").trigger();

    EXPECT_TRUE(QTest::qWaitFor([this] { return window().isClosed(); }, int(TFrmMain::CloseGrace.count())));
    // Past the moment the re-read and the first poll would have gone out.
    bool pollRan = false;
    (void)QTest::qWaitFor(
        [&] {
            pollRan = pollRan || healthPoller().isRunning();
            return false;
        },
        int(PageChange::RereadDelay.count()) + 1000);

    EXPECT_EQ(receivedSince(mark), QStringList()) << "no re-read, no poll";
    EXPECT_FALSE(pollRan);
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(window().owner().isIdle());
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Transports, ExitWhileEnteringHealthCheck,
                         ::testing::Values(Transport::InProcess, Transport::Pty),
                         [](const auto &info) { return transportName(info.param); });

// --- What the user asks for while a typed command waits on a silent sensor ------

enum class LaterAction { PageChange, DetectSensor, CommsSet };

struct BehindCase {
    const char *name;
    Transport transport;
    LaterAction action;
    /// What the sensor receives, the typed command first.
    QStringList received;
};

class BehindATypedCommand : public OneOwnerWindow, public ::testing::WithParamInterface<BehindCase>
{
protected:
    /// Starts the action as the user does, without waiting for it.
    void ask(LaterAction action)
    {
        switch (action) {
        case LaterAction::PageChange:
            pressTab("TabSheet4");
            break;
        case LaterAction::DetectSensor:
            item("DetectSensor1").trigger();
            break;
        case LaterAction::CommsSet: {
            // The dialog opens at once: only its Set needs the link.
            item("Setup1").trigger();
            ASSERT_TRUE(QTest::qWaitFor([this] { return window().comms()->isVisible(); }, 1000));
            const QList<QListWidgetItem *> entries =
                window().comms()->Comport()->findItems(QStringLiteral("COM1"), Qt::MatchExactly);
            ASSERT_EQ(entries.size(), 1);
            entries.constFirst()->setSelected(true);
            QTest::mouseClick(window().comms()->SetComms(), Qt::LeftButton);
            break;
        }
        }
    }
};

TEST_P(BehindATypedCommand, WaitsForTheCommandsTimeOutThenRuns)
{
    const BehindCase &c = GetParam();
    // Over the pseudo-terminal the simulator drops its fourth reply: the one
    // to the typed command, after the first detection and the Terminal
    // page's re-read.
    ASSERT_NO_FATAL_FAILURE(startOn(c.transport, LatencyMs,
                                    c.transport == Transport::Pty
                                        ? QStringList{QStringLiteral("--fault"), QStringLiteral("drop=4")}
                                        : QStringList()));
    clickTab("TabSheet5");
    ASSERT_FALSE(window().check().isActive()) << "the Terminal page probes nothing";
    (void)QTest::qWaitFor([this] { return received().size() >= 3; }, 1000);
    ASSERT_EQ(linesOf(received()), QStringList({"V", "C", "C"}));
    if (c.transport == Transport::InProcess)
        sensor().faults().silent = true;
    QSignalSpy shown(&window().model(), &SessionModel::historyAppended);
    const qsizetype mark = received().size();

    QElapsedTimer sinceEnter;
    sinceEnter.start();
    type(QStringLiteral("P"));
    EXPECT_FALSE(commandEntry()->isEnabled()) << "the entry waits for its command";
    QTest::qWait(200);
    ASSERT_NO_FATAL_FAILURE(ask(c.action));

    const auto timedOut = [&shown] {
        for (const QList<QVariant> &arguments : shown) {
            if (arguments.at(0).toString() == TerminalCommands::TimeoutMessage)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(timedOut, TimeoutMs + 2000)) << "the typed command never timed out";
    EXPECT_GE(sinceEnter.elapsed(), TimeoutMs) << "the command's wait ended before its time-out";
    if (c.transport == Transport::InProcess)
        sensor().faults().silent = false;
    settle();
    // The simulator's log of what it received may trail its replies.
    (void)QTest::qWaitFor([&] { return received().size() - mark >= c.received.size(); }, 1000);

    const QList<Received> after = received().mid(mark);
    EXPECT_EQ(linesOf(after), c.received);
    ASSERT_GE(after.size(), 2);
    EXPECT_GE(after[1].atMs - after[0].atMs, double(TimeoutMs)) << "the action's first command went out early";
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();
    switch (c.action) {
    case LaterAction::PageChange:
        EXPECT_EQ(window().activePage(), page("TabSheet4"));
        EXPECT_TRUE(window().isWriteMode());
        break;
    case LaterAction::DetectSensor:
        EXPECT_EQ(window().activePage(), page("TabSheet5"));
        break;
    case LaterAction::CommsSet:
        EXPECT_FALSE(window().comms()->isVisible()) << "the sensor was detected on the port";
        EXPECT_FALSE(window().comms()->isPortChanging());
        break;
    }
    EXPECT_FALSE(window().link().flags().CommsFailed);
    // Detection and a port change leave write mode; back in it, the entry
    // takes the next command.
    if (!window().isWriteMode())
        choose("AllowChanges");
    EXPECT_TRUE(commandEntry()->isEnabled());
}

const QStringList Reread{"P", "C"};
const QStringList Detected{"P", "V", "C"};

INSTANTIATE_TEST_SUITE_P(
    Actions, BehindATypedCommand,
    ::testing::Values(BehindCase{"PageChangeInProcess", Transport::InProcess, LaterAction::PageChange, Reread},
                      BehindCase{"DetectSensorInProcess", Transport::InProcess, LaterAction::DetectSensor, Detected},
                      BehindCase{"CommsSetInProcess", Transport::InProcess, LaterAction::CommsSet, Detected},
                      BehindCase{"PageChangeOverPty", Transport::Pty, LaterAction::PageChange, Reread},
                      BehindCase{"CommsSetOverPty", Transport::Pty, LaterAction::CommsSet, Detected}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Page changes that supersede each other, then Program Sensor ------------------

TEST_F(OneOwnerWindow, ProgramSensorAfterNestedPageChangesWritesAndThePollGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(startOn(Transport::InProcess, 20));
    clickTab("TabAutoSet");
    ASSERT_TRUE(QTest::qWaitFor([this] { return autoSetupPoller().isRunning(); }, 2000));
    // Both switching points captured from the live line: open low, closed high.
    sensor().activator().setPosition(-5000);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().autoSetupView().LastBarX() < 150; }, 3000));
    control<QPushButton>("BtnOpenSwitchPoint")->click();
    settle();
    sensor().activator().setPosition(5000);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().autoSetupView().LastBarX() > 300; }, 3000));
    control<QPushButton>("BtnClosedSwitchPoint")->click();
    settle();
    ASSERT_TRUE(QTest::qWaitFor([this] { return control<QPushButton>("BtnProgram")->isEnabled(); }, 2000));
    const qsizetype nesting = received().size();

    pressTab("TabHealth");
    ASSERT_TRUE(QTest::qWaitFor([this] { return pageChangeHoldsTheLink(); }, 2000));
    QTest::qWait(200);
    ASSERT_TRUE(pageChangeHoldsTheLink()) << "Health Check's re-read wait is over already";
    pressTab("TabAutoSet");
    settle();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return autoSetupPoller().isRunning() && receivedSince(nesting).count(QStringLiteral("D")) >= 3;
        },
        2000));
    const qsizetype programming = received().size();
    // Only polls went out: the superseded page change read nothing.
    EXPECT_EQ(receivedSince(nesting), QStringList(programming - nesting, QStringLiteral("D")));
    EXPECT_FALSE(healthPoller().isRunning());

    control<QPushButton>("BtnProgram")->click();
    EXPECT_FALSE(window().isEnabled()) << "programming holds the window";
    settle();

    EXPECT_TRUE(window().isEnabled());
    // At most the poll's pass on the wire goes first; then the writes and
    // the re-read, with no poll between them.
    const QStringList afterProgram = receivedSince(programming);
    const qsizetype first = afterProgram.indexOf(QRegularExpression(QStringLiteral("Cal.*")));
    ASSERT_GE(first, 0) << afterProgram.join(u'|').toStdString();
    EXPECT_LE(first, 1) << afterProgram.join(u'|').toStdString();
    ASSERT_GE(afterProgram.size(), first + 3);
    EXPECT_TRUE(afterProgram[first].startsWith(QStringLiteral("CalH"))) << afterProgram.join(u'|').toStdString();
    EXPECT_TRUE(afterProgram[first + 1].startsWith(QStringLiteral("CalL"))) << afterProgram.join(u'|').toStdString();
    EXPECT_EQ(afterProgram[first + 2], QStringLiteral("C"));
    const qsizetype programmed = received().size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return receivedSince(programmed).count(QStringLiteral("D")) >= 3; }, 2000))
        << "the poll did not go on";
    EXPECT_TRUE(autoSetupPoller().isRunning());
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();
}

// --- An eight-character command on the Terminal page ------------------------------

TEST_F(OneOwnerWindow, EightCharacterCommandLeavesTheTerminalWithoutConnectionChecks)
{
    ASSERT_NO_FATAL_FAILURE(startOn(Transport::InProcess, 20));
    clickTab("TabSheet5");
    const qsizetype mark = received().size();

    type(QStringLiteral("CalR03E8"));
    settle();
    EXPECT_FALSE(window().check().isActive());
    // Longer than the check's second and both of its probes.
    QTest::qWait(2000);
    EXPECT_EQ(receivedSince(mark), QStringList({"CalR03E8", "C"}));

    type(QStringLiteral("P"));
    settle();
    EXPECT_EQ(receivedSince(mark), QStringList({"CalR03E8", "C", "P"}));
    EXPECT_FALSE(window().check().isActive());
    const QStringList history = window().terminalPage().MMresponse()->toPlainText().split(u'\n');
    EXPECT_TRUE(history.contains(QStringLiteral("CalR03E8")));
    EXPECT_FALSE(history.contains(TerminalCommands::TimeoutMessage)) << history.join(u'|').toStdString();
    EXPECT_TRUE(commandEntry()->isEnabled());
}

// --- Start on Graph Display while the watchdog's probe waits ----------------------

TEST_F(OneOwnerWindow, StartDuringTheConnectionChecksProbeKeepsTheSession)
{
    constexpr int SlowLatencyMs = 200;
    ASSERT_NO_FATAL_FAILURE(startOn(Transport::InProcess, SlowLatencyMs));
    ASSERT_TRUE(window().check().isActive()) << "detection schedules the check";
    const qsizetype mark = received().size();
    int dataReplies = 0;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &window(),
                     [&dataReplies](Receiver receiver) { dataReplies += receiver == Receiver::DataPkt; });

    // The check's probe is out and its answer still on its way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received().size() > mark; }, 3000));
    ASSERT_EQ(received().at(mark).line, QString());
    ASSERT_TRUE(window().owner().hasActivity(ActivityKind::Watchdog));
    QTest::mouseClick(window().graphPage().BtnStartGraph(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dataReplies >= 4; }, 5000)) << "the run did not get its lines";
    // Stop empties the chart: what the run plotted is looked at before.
    Tpgraph *chart = window().graphPage().PositionGraph();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->HistorySlot(chart->LastY(chart->CurrentSlot())).Count, 1) << "nothing plotted";
    QTest::mouseClick(window().graphPage().BtnStopGraph(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window().session().graphRun().isRunning(); }, 3000));

    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();
    EXPECT_TRUE(window().isWriteMode());
    const QList<Received> after = received().mid(mark);
    // One probe, then the run's passes: a bare carriage return and "P" each.
    ASSERT_GE(after.size(), 5);
    for (qsizetype i = 1; i < after.size(); ++i)
        EXPECT_EQ(after[i].line, i % 2 == 1 ? QString() : QStringLiteral("P")) << i;
    EXPECT_GE(after[1].atMs - after[0].atMs, double(SlowLatencyMs)) << "the run did not wait for the probe's answer";
}

} // namespace
