// SPDX-License-Identifier: GPL-3.0-or-later
// File, Record Readings in the real window: a graph run and the live polls
// recorded as the user starts and stops them, and the recording's end when
// the page, the port or the window goes.
#include "GraphWindowFixture.h"

#include "AnsweringDialogs.h"
#include "QtSerialPortBackend.h"
#include "ReadingCsv.h"
#include "ReadingRecording.h"
#include "SessionModel.h"
#include "SimProcess.h"

#include <QSignalSpy>

#include <csignal>

namespace {

// Drives the real window through the record menu item, with a prepared path in place of the save
// dialog, and compares the CSV left on disk with what the window's model announced. A signal spy
// on the model is attached before the readings start, so its count gives the number of rows the
// file must hold. The window has to exist before the dialog's answer is set, and the answer has to
// be set before the item is chosen. Recordings end here by a second choice of the item, by a lost
// port, by closing the window, by readings with other columns or by a failed write.
class RecordReadings : public GraphWindow
{
protected:
    void SetUp() override
    {
        GraphWindow::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    /// The save dialog answers path (Cancel when empty).
    void answerWith(const QString &path)
    {
        // The raw pointer is taken before the move, which empties the unique_ptr; tests read the
        // recorded questions through it.
        auto dialogs = std::make_unique<AnsweringDialogs>();
        if (!path.isEmpty())
            dialogs->answer = path;
        m_dialogs = dialogs.get();
        window().setFileDialogs(std::move(dialogs));
    }
    QString csvPath() const { return m_dir.filePath(QStringLiteral("run.csv")); }
    QAction &recordItem() { return item("RecordReadings"); }

    /// Starts a recording into csvPath() as the user does.
    void startRecording()
    {
        // The answer goes in first because choosing the item is what raises the question.
        answerWith(csvPath());
        choose("RecordReadings");
        ASSERT_TRUE(recordItem().isChecked());
    }

    struct Csv {
        QString header;
        QList<QStringList> rows;
    };
    // Splits at bare commas with no quoting rules, so it fits only fields that hold no comma.
    // Empty fields are kept: "t,5,6," gives four fields, the last one empty.
    static Csv readCsv(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        Csv csv;
        // chopped(1) drops the newline that readLine keeps. Text mode has already turned a CR LF
        // pair into one character; a last line without a newline would lose a real character.
        csv.header = QString::fromLatin1(file.readLine()).chopped(1);
        while (!file.atEnd())
            csv.rows << QString::fromLatin1(file.readLine()).chopped(1).split(QLatin1Char(','));
        return csv;
    }
    /// Every row's time is ISO 8601 UTC to the millisecond, none before the one above it.
    static void expectTimesInOrder(const QList<QStringList> &rows)
    {
        // Starts invalid, so the first row is compared with nothing. Equal times pass, as two rows
        // can fall in the same millisecond.
        QDateTime previous;
        for (const QStringList &row : rows) {
            const QDateTime at = QDateTime::fromString(row.value(0), Qt::ISODateWithMs);
            ASSERT_TRUE(at.isValid()) << row.value(0).toStdString();
            // The parser also accepts a time without a zone, so the Z is checked on the text
            // itself.
            EXPECT_TRUE(row.value(0).endsWith(QLatin1Char('Z')));
            if (previous.isValid()) {
                EXPECT_GE(at, previous);
            }
            previous = at;
        }
    }

    QTemporaryDir m_dir;
    // Not owned; null until answerWith() has run.
    AnsweringDialogs *m_dialogs = nullptr;
};

TEST_F(RecordReadings, AGraphRunIsRecordedRowByRowAsTheChartShowsIt)
{
    openGraph();
    startRecording();
    ASSERT_EQ(m_dialogs->asked.size(), 1);
    EXPECT_EQ(m_dialogs->asked[0].title, QStringLiteral("Record Readings"));
    EXPECT_EQ(m_dialogs->asked[0].filters.value(0), QStringLiteral("CSV file (*.csv)"));
    EXPECT_EQ(m_dialogs->asked[0].defaultSuffix, QStringLiteral("csv"));
    EXPECT_TRUE(m_dialogs->asked[0].start.endsWith(QLatin1String(".csv")));

    // Attached after the recording starts and before the run, so the spy and the file cover the
    // same readings.
    QSignalSpy shown(&window().model(), &SessionModel::dataValueChanged);
    run(stopAfterPass(5));
    // Choosing the ticked item again stops the recording; the file is read only after that.
    choose("RecordReadings");
    EXPECT_FALSE(recordItem().isChecked());

    const Csv csv = readCsv(csvPath());
    EXPECT_EQ(csv.header, QStringLiteral("timestamp,DataValue,SecondValue,Switch"));
    // The lower bound keeps the equality below from passing with two zero counts.
    ASSERT_GE(shown.size(), 5);
    ASSERT_EQ(csv.rows.size(), shown.size());
    for (qsizetype i = 0; i < csv.rows.size(); ++i) {
        ASSERT_EQ(csv.rows[i].size(), 4);
        EXPECT_EQ(csv.rows[i][1].toInt(), shown[i][0].toInt()) << "row " << i;
        // Nothing is shown before the run's first switch poll.
        const QString switchShown = csv.rows[i][3];
        if (i == 0)
            EXPECT_EQ(switchShown, QString());
        else
            EXPECT_TRUE(switchShown == u"Open" || switchShown == u"Closed") << switchShown.toStdString();
    }
    expectTimesInOrder(csv.rows);
    EXPECT_EQ(window().statusPanelText(1),
              QStringLiteral("Recording stopped: %1 readings in run.csv").arg(csv.rows.size()));
    EXPECT_TRUE(titledPrompts().isEmpty());
}

TEST_F(RecordReadings, TheLivePollsAreRecordedWithTheStreamsColumns)
{
    openGraph();
    startRecording();
    QSignalSpy readings(&window().model(), &SessionModel::liveReadingChanged);
    // The recording began on the graph page but has no row yet, so the first live reading settles
    // the header.
    clickTab("TabAutoSet");
    ASSERT_TRUE(QTest::qWaitFor([&] { return readings.size() >= 4; }, 10000));
    choose("RecordReadings");
    // Counted once the recording has stopped, with no event processing before the comparison.
    const qsizetype taken = readings.size();

    const Csv csv = readCsv(csvPath());
    EXPECT_EQ(csv.header, ReadingCsv::liveHeader());
    ASSERT_EQ(csv.rows.size(), taken);
    for (qsizetype i = 0; i < taken; ++i) {
        const LiveReading reading = readings[i][0].value<LiveReading>();
        // The time of recording is not known here, so the expected row is built with an empty time
        // and mid(1) drops the first field on both sides.
        EXPECT_EQ(csv.rows[i].mid(1), ReadingCsv::liveRow(QDateTime(), reading).split(QLatin1Char(',')).mid(1));
    }
    expectTimesInOrder(csv.rows);
}

TEST_F(RecordReadings, ThePortGoingAwayEndsTheRecordingWithEveryRowKept)
{
    openGraph();
    startRecording();
    QSignalSpy shown(&window().model(), &SessionModel::dataValueChanged);
    // The port goes in the middle of the run, from inside the packet callback, and nobody chooses
    // the item again: the recording has to end by itself.
    run([this](Receiver receiver, int count) {
        if (receiver == Receiver::CmdResponsePkt && count == 3)
            port().unplug();
    });
    EXPECT_FALSE(recordItem().isChecked());
    EXPECT_FALSE(window().readingRecording().recorder().isRecording());
    const Csv csv = readCsv(csvPath());
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(csv.rows.size(), shown.size());
    EXPECT_TRUE(titledPrompts().isEmpty());
}

TEST_F(RecordReadings, ClosingTheWindowWritesTheLastRows)
{
    openGraph();
    startRecording();
    QSignalSpy shown(&window().model(), &SessionModel::dataValueChanged);
    // Ties the connection to this scope. Declared after the spy, it is destroyed first, so the
    // lambda cannot run with a dead reference to it.
    QObject context;
    QObject::connect(&window().link(), &SensorLink::packetReceived, &context, [&](Receiver receiver) {
        // The zero timer puts the close off until the packet's handlers have returned, instead of
        // closing inside the signal.
        if (receiver == Receiver::CmdResponsePkt && shown.size() == 4)
            QTimer::singleShot(0, &window(), [this] { window().close(); });
    });
    click(graph().BtnStartGraph());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().isClosed() && !window().isVisible(); }, 10000));
    // The window object still exists here, so the rows must have reached the file through the
    // close and not through a destructor.
    EXPECT_EQ(readCsv(csvPath()).rows.size(), shown.size());
}

TEST_F(RecordReadings, ReadingsWithOtherColumnsEndTheRecording)
{
    openGraph();
    startRecording();
    QSignalSpy shown(&window().model(), &SessionModel::dataValueChanged);
    // These passes give the file the graph's columns. The live reading that follows does not fit
    // them, unlike in the live poll test, where no row came before.
    run(stopAfterPass(2));
    clickTab("TabAutoSet");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !recordItem().isChecked(); }, 10000));
    // Equality with the graph values alone shows that no live reading was added as a row.
    EXPECT_EQ(readCsv(csvPath()).rows.size(), shown.size());
    EXPECT_EQ(window().statusPanelText(1),
              QStringLiteral("Recording stopped, this page's readings have other columns: %1 readings in run.csv")
                  .arg(shown.size()));
}

struct RefusedCase {
    const char *label;
    const char *path; ///< relative to the test's folder unless absolute; empty cancels
    const char *prompt; ///< the start of the message; empty for none
};

// GoogleTest prints the parameter with this instead of dumping the struct's bytes.
std::ostream &operator<<(std::ostream &os, const RefusedCase &c)
{
    return os << c.label;
}

class RecordReadingsRefused : public RecordReadings, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RecordReadingsRefused, NothingIsRecordedAndTheTickStaysOff)
{
    openGraph();
    const QString path = QString::fromLatin1(GetParam().path);
    // An empty path must stay empty to mean Cancel; joined to the folder it would become an
    // answer. "missing/run.csv" lands in a subfolder that is never created.
    answerWith(path.isEmpty() || path.startsWith(QLatin1Char('/')) ? path : m_dir.filePath(path));
    choose("RecordReadings");
    EXPECT_FALSE(recordItem().isChecked());
    EXPECT_FALSE(window().readingRecording().recorder().isRecording());
    const QStringList prompts = titledPrompts();
    if (*GetParam().prompt == 0) {
        EXPECT_TRUE(prompts.isEmpty());
    } else {
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_TRUE(prompts[0].startsWith(QString::fromLatin1(GetParam().prompt))) << prompts[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, RecordReadingsRefused,
    ::testing::Values(RefusedCase{"Cancelled", "", ""},
                      RefusedCase{"NoSuchFolder", "missing/run.csv", "File Error: The file "}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(RecordReadings, AFileThatCannotBeWrittenIsSaidSoAndTheRecordingEnds)
{
    // On Linux this device opens for writing but refuses the data as if the disk were full, so the
    // recording starts and fails later.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    openGraph();
    answerWith(QStringLiteral("/dev/full"));
    choose("RecordReadings");
    ASSERT_TRUE(recordItem().isChecked());
    run(stopAfterPass(3));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !recordItem().isChecked(); }, 5000));
    const QStringList prompts = titledPrompts();
    ASSERT_EQ(prompts.size(), 1);
    // The text in the brackets is the system's reason, so only the parts around it are compared.
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("File Error: The recording /dev/full could not be written (")))
        << prompts[0].toStdString();
    EXPECT_TRUE(prompts[0].endsWith(
        QStringLiteral("). Recording has stopped; every reading before is kept in the file.")));
    // "full" is the file name part of /dev/full, and the count is 0 because no row could be
    // stored.
    EXPECT_EQ(window().statusPanelText(1),
              QStringLiteral("Recording stopped, the file could not be written: 0 readings in full"));
}

TEST_F(RecordReadings, AGraphRunOverARealPortIsRecordedUntilTheDeviceGoes)
{
    // The sweep is needed by the last check, which expects the first and last values to differ.
    SimProcess sim({QStringLiteral("--motion"), QStringLiteral("sweep")});
    ASSERT_FALSE(sim.device().isEmpty()) << "verrolink-sim gave no device";
    makeWindow("Comport=1\n" + Defaults);
    createOn(std::make_unique<QtSerialPortBackend>());
    window().show();
    startUp();
    ASSERT_EQ(window().activePage(), page("TabSheet6"));
    window().check().stop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().isIdle(); }, 5000));
    startRecording();

    QSignalSpy shown(&window().model(), &SessionModel::dataValueChanged);
    click(graph().BtnStartGraph());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 6; }, 15000));
    // The device goes as a cable pulled out would take it.
    sim.sendSignal(SIGUSR1);
    // The tick and the graph loop are waited for separately; the sizes are compared only when both
    // have ended and no further value is due.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !recordItem().isChecked(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !loop().isRunning(); }, 10000));

    const Csv csv = readCsv(csvPath());
    EXPECT_EQ(csv.header, ReadingCsv::graphHeader());
    ASSERT_EQ(csv.rows.size(), shown.size());
    for (qsizetype i = 0; i < csv.rows.size(); ++i)
        EXPECT_EQ(csv.rows[i].value(1).toInt(), shown[i][0].toInt()) << "row " << i;
    expectTimesInOrder(csv.rows);
    // The sweep moves the activator: the rows follow it.
    EXPECT_NE(csv.rows.constFirst().value(1), csv.rows.constLast().value(1));
}

} // namespace
