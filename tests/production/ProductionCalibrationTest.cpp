// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalFixture.h"

#include <QTimer>

namespace {

// Presses the calibration button on its page and compares what the sensor received with the report
// box, the prompts and the state left behind. A run sends an opening command, then ten empty lines
// that each ask for one sample, then the factor's command if the samples are accepted. Packets
// come from PacketJig where a test needs exact samples, and from the simulated sensor elsewhere.
// The page must be shown and the sensor's faults set before the button is pressed, and the run
// must have settled before results are read.
const QString AbortPrompt = QStringLiteral("Error: Sensor error. Cal aborted - default programmed.");

/// The sensor in its jig as the test wants it: the simulated sensor keeps
/// quiet, and each calibration request it receives while CalDataPkt waits
/// is answered with the next of the given packets (a carriage return is
/// added), as if the sensor had sent it.
class PacketJig : public QObject
{
public:
    // The simulated sensor is silenced so that its own samples cannot mix with the given ones. A
    // timer of 0 ms fires whenever the event loop is idle, which lets the jig answer while the
    // calibration waits. Link and port are held by reference and must outlive the jig.
    PacketJig(SensorLink &link, SimulatedPort &port, QStringList packets)
        : m_link(link)
        , m_port(port)
        , m_packets(std::move(packets))
    {
        m_port.sensor().faults().silent = true;
        connect(&m_timer, &QTimer::timeout, this, &PacketJig::answer);
        m_timer.start(0);
    }

private:
    // Counts the empty lines received since the start and compares them with the packets given so
    // far. With two packets given and a third empty line recorded, the third packet goes out.
    void answer()
    {
        qsizetype requests = 0;
        for (const SimulatedPort::LineRecord &r : m_port.receivedLines())
            requests += r.line.isEmpty() ? 1 : 0;
        // A packet must not come before its request, nor while the receiver is unarmed, when it
        // would be lost. Once the list is used up, further requests run into their time-out.
        if (m_answered < requests && m_answered < m_packets.size() && m_link.isEnabled(Receiver::CalDataPkt))
            m_link.feed(m_packets.at(m_answered++).toLatin1() + '\r');
    }

    SensorLink &m_link;
    SimulatedPort &m_port;
    QStringList m_packets;
    // Both the number of packets given and the index of the next one.
    qsizetype m_answered = 0;
    QTimer m_timer;
};

QStringList repeated(const QString &text, int times)
{
    QStringList out;
    for (int i = 0; i < times; ++i)
        out << text;
    return out;
}

// The average is the unsigned one shown in the report, present for refused runs too. A row without
// a factor expects the abort prompt and no command.
struct CalRow {
    const char *label;
    QByteArray calFac;
    QStringList packets;
    int average;
    /// The factor and its command, for a run that is accepted.
    std::optional<int> factor;
    QString command;
};

std::ostream &operator<<(std::ostream &os, const CalRow &row)
{
    return os << row.label;
}

// The accepted rows fit 32 minus the scaled average for plus samples and 32 plus it for the other
// sign. With 5 and 1.0 that gives 27, hex 1B, or 37, hex 25; with 1.5 the 39.5 becomes 40, hex 28.
// A sum of 124 rounds to 12 and passes, 125 rounds to 13 and fails. With 100 the result would be
// 532, above 255, and with 10 it would be -18, below zero.
const CalRow CalRows[] = {
    {"TenPlusFiveWithCalFacOne", "1.0", repeated("+0005", 10), 5, 27, "Piggy#1B04"},
    {"OtherSignSummingToFiftyWithCalFacOneAndAHalf", "1.5", repeated("-0004", 5) + repeated("-0006", 5), 5, 40,
     "Piggy#2804"},
    {"SumOf124AveragesTwelveAndIsAccepted", "1.0", repeated("+0013", 4) + repeated("+0012", 6), 12, 20,
     "Piggy#1404"},
    {"SumOf125AveragesThirteenAndIsRefused", "1.0", repeated("+0013", 5) + repeated("+0012", 5), 13, {}, {}},
    {"TenPlusZeroRefused", "1.0", repeated("+0000", 10), 0, {}, {}},
    {"NinePlusOneMinusRefused", "1.0", repeated("+0005", 9) + QStringList{"-0005"}, 5, {}, {}},
    {"AnyOtherFirstCharacterIsTheOtherSign", "1.0", repeated(" 0005", 10), 5, 37, "Piggy#2504"},
    {"CharactersAfterTheFifthAreIgnored", "1.0", repeated("+0005,7FFF", 10), 5, 27, "Piggy#1B04"},
    {"ASampleThatIsNoNumberRefused", "1.0", repeated("+0005", 9) + QStringList{"+00x5"}, 5, {}, {}},
    {"FactorAbove255Refused", "100", repeated("-0005", 10), 5, {}, {}},
    {"FactorBelowZeroRefused", "10", repeated("+0005", 10), 5, {}, {}},
    {"NegativeScaledErrorRefused", "-1.0", repeated("+0005", 10), 5, {}, {}},
};

class Calibration : public TerminalFixture, public ::testing::WithParamInterface<CalRow>
{
};

} // namespace

TEST_P(Calibration, SensorReceivesAndReportShows)
{
    const CalRow &row = GetParam();
    startTerminal(true, row.calFac);
    showPage("TabSheet9");
    PacketJig jig(window().link(), port(), row.packets);
    // A graph run is registered beforehand so that the click has something to stop.
    const ActivityPtr run = registerGraphRun();

    production().BtnCalOffset()->click();
    EXPECT_TRUE(run->stopRequested()) << "the calibration ends a graph run";
    // The click only requests the stop. The run is ended here by hand, and settle() then lets the
    // calibration come to its end.
    endGraphRun(run);
    settle();

    QStringList received = QStringList{"Qwong#1910"} + repeated(QString(), 10);
    QStringList report{"Raw data"};
    // The report shows just the five characters that are evaluated, so "+0005,7FFF" appears as
    // "+0005".
    for (const QString &packet : row.packets)
        report << packet.left(5);
    report << "Overall unsigned system error." << QString::number(row.average);
    if (row.factor) {
        received << row.command;
        report << "Cal factor (decimal)." << QString::number(*row.factor) << row.command
               << "Calibration sequence successful";
    }
    // The last command goes out without a wait for any answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return linesReceived().size() >= received.size(); }, 1000));
    EXPECT_EQ(linesReceived(), received);
    EXPECT_EQ(calData(), report);
    EXPECT_EQ(titledPrompts(), row.factor ? QStringList() : QStringList{AbortPrompt});
    // The last sample stays in CalText after the run, whether it was accepted or refused.
    EXPECT_EQ(window().state().CalText, row.packets.constLast().left(5));
    EXPECT_FALSE(window().link().isEnabled(Receiver::CalDataPkt));
    EXPECT_TRUE(production().BtnCalOffset()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Production, Calibration, ::testing::ValuesIn(CalRows),
                         [](const auto &info) { return std::string(info.param.label); });

using ProductionCalibrationTest = TerminalFixture;

TEST_F(ProductionCalibrationTest, TheSimulatedJigIsCalibratedAndKeepsTheFactor)
{
    startTerminal();
    showPage("TabSheet9");
    // Starts without a value, so the check below also fails if no packet was ever seen.
    std::optional<bool> enabledDuringWait;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &window(), [&](Receiver, const QByteArray &) {
        enabledDuringWait = production().BtnCalOffset()->isEnabled();
    });

    press(production().BtnCalOffset());

    const QStringList received = QStringList{"Qwong#1910"} + repeated(QString(), 10) + QStringList{"Piggy#1B04"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return linesReceived().size() >= received.size(); }, 1000));
    EXPECT_EQ(linesReceived(), received);
    // The first 11 entries are skipped: the heading and the ten raw samples.
    EXPECT_EQ(calData().mid(11), QStringList({"Overall unsigned system error.", "5", "Cal factor (decimal).", "27",
                                              "Piggy#1B04", "Calibration sequence successful"}));
    // Hex 1B is the 27 of the report, so the sensor has taken over the factor that was sent.
    EXPECT_EQ(sensor().config().systemOffset, 0x1B);
    EXPECT_EQ(enabledDuringWait, std::optional<bool>(false)) << "a second press must do nothing";
    EXPECT_TRUE(titledPrompts().isEmpty());
}

TEST_F(ProductionCalibrationTest, CalibrateWritesTheFactorInReadOnlyModeToo)
{
    startTerminal();
    // The jig's calibration is the advanced mode's own: it is not among
    // the controls that the write mode governs.
    item("AllowChanges").trigger();
    ASSERT_FALSE(window().isWriteMode());
    showPage("TabSheet9");
    ASSERT_TRUE(production().BtnCalOffset()->isEnabled());

    press(production().BtnCalOffset());

    // The command is sent without waiting for an answer, so it may reach the sensor shortly after
    // the press has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return linesReceived().contains(QStringLiteral("Piggy#1B04")); }, 1000));
    EXPECT_EQ(linesReceived().constFirst(), QStringLiteral("Qwong#1910"));
    EXPECT_EQ(sensor().config().systemOffset, 0x1B);
}

TEST_F(ProductionCalibrationTest, ASilentSensorEndsWithTheMessageAfterTenTimeOuts)
{
    startTerminal();
    showPage("TabSheet9");
    // All ten requests run into their time-out, one after the other, so the limit decides how long
    // this test takes.
    shortenTimeout();
    sensor().faults().silent = true;
    // A known text to find again in the report. Ten times 7 averages 7, which has one sign and
    // lies in the accepted range, so it is the missing samples that make the run abort.
    window().model().setCalText(QStringLiteral("+0007"));
    // No possible count of lines, so a prompt that never came would show up as -1.
    qsizetype receivedAtMessage = -1;
    onPrompt = [&](const PromptService::Prompt &) { receivedAtMessage = linesReceived().size(); };

    press(production().BtnCalOffset());

    // Eleven is the opening command and the ten requests, all received by the time the prompt
    // appears.
    EXPECT_EQ(receivedAtMessage, 11) << "the message comes after the ten requests";
    EXPECT_EQ(linesReceived(), (QStringList{"Qwong#1910"} + repeated(QString(), 10)));
    // A missing sample repeats the characters CalText still holds.
    const QStringList report =
        QStringList{"Raw data"} + repeated("+0007", 10) + QStringList{"Overall unsigned system error.", "7"};
    EXPECT_EQ(calData(), report);
    EXPECT_EQ(titledPrompts(), QStringList{AbortPrompt});
    EXPECT_TRUE(production().BtnCalOffset()->isEnabled());
}

TEST_F(ProductionCalibrationTest, CalDataPacketKeepsItsFirstFiveCharactersUntrimmed)
{
    startTerminal();
    // Called directly, without link or timing, to look at nothing but the cut to five characters.
    window().session().calibration().CalDataPktStringPacket(QStringLiteral("-0012abc\r"));
    EXPECT_EQ(window().state().CalText, "-0012");
    // Exactly five characters, the carriage return among them, so it is kept along with the
    // leading space.
    window().session().calibration().CalDataPktStringPacket(QStringLiteral(" +05\r"));
    EXPECT_EQ(window().state().CalText, " +05\r");
}

TEST_F(ProductionCalibrationTest, TestPressedDuringACalibrationWaitsAndItsReplyComesAfterTheWholeReport)
{
    startTerminal();
    showPage("TabSheet9");
    answerAfter(40);
    // What the report box showed between one clearing and the next.
    QList<QStringList> reports{{}};
    // The signal comes with every change of the text, so the last entry is overwritten as a report
    // grows. An empty box starts a new entry only if the current one has text; clearing twice
    // leaves no blank report behind.
    QObject::connect(production().REcalData(), &QPlainTextEdit::textChanged, &window(), [&] {
        const QStringList now = calData();
        if (!now.isEmpty())
            reports.last() = now;
        else if (!reports.last().isEmpty())
            reports.append(QStringList());
    });
    bool pressed = false;
    // Pressed while the third sample is on its way.
    m_trigger.when([this] { return linesReceived().size() >= 4; },
                   [&] {
                       pressed = true;
                       production().BtnTestCal()->click();
                   });

    // The run goes on after click() returns, and the trigger presses Test in its midst. Four lines
    // received are the opening command and three requests, hence the third sample.
    production().BtnCalOffset()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed; }, 5000)) << "Test was never pressed";
    settle();

    const QString data = QString::fromLatin1(sensor().dataLine(0));
    // The final empty line is the request of Test. Its place after the factor's command shows that
    // it waited for the whole calibration.
    EXPECT_EQ(linesReceived(),
              (QStringList{"Qwong#1910"} + repeated(QString(), 10) + QStringList{"Piggy#1B04", QString()}));
    const QStringList calibrationReport =
        QStringList{"Raw data"} + repeated("+0005", 10)
        + QStringList{"Overall unsigned system error.", "5", "Cal factor (decimal).", "27", "Piggy#1B04",
                      "Calibration sequence successful"};
    // Two entries and no more: the calibration's report was complete before the box was cleared
    // for the reply to Test.
    EXPECT_EQ(reports, (QList<QStringList>{calibrationReport, {data}}));
    EXPECT_EQ(history().mid(history().size() - 1), QStringList{data});
    EXPECT_EQ(sensor().config().systemOffset, 0x1B);
    EXPECT_TRUE(titledPrompts().isEmpty()) << titledPrompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(production().BtnCalOffset()->isEnabled());
    EXPECT_TRUE(production().BtnTestCal()->isEnabled());
}
