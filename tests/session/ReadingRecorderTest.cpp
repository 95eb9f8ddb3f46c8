// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingRecorder.h"

#include "ReadingCsv.h"
#include "SessionHarness.h"
#include "WriteTargets.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The 5 ms show that milliseconds are padded to three digits, as in "09:00:00.005Z". UTC makes the
// expected text independent of the machine's time zone.
const QDateTime At(QDate(2026, 12, 15), QTime(9, 0, 0, 5), Qt::UTC);

class ReadingRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(QStringLiteral("readings.csv")); }
    // A file that cannot be opened gives empty contents, so a missing file fails the comparison in
    // the test that asked for it.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The order matters: the recorder is built on the harness's session and the spy on the
    // recorder, and they are destroyed the other way round.
    SessionHarness h;
    ReadingRecorder recorder{h.session};
    // The signal's arguments are read by position in the tests: 0 is the reason, 1 the path, 2 the
    // number of rows kept and 3 the error text.
    QSignalSpy ended{&recorder, &ReadingRecorder::ended};

private:
    QTemporaryDir m_dir;
};

TEST_F(ReadingRecorderTest, RowsReachTheDiskWithinASecondAndAllOfThemAtTheEnd)
{
    // start returns an error text, so an empty optional means that the recording is running.
    ASSERT_EQ(recorder.start(path()), std::nullopt);
    h.model.takeGraphReading(GraphReading{At, 12, 3, GraphReading::Switch::Closed});
    // Kept back for the next flush: a fast run does not write a row at a time.
    EXPECT_EQ(QFileInfo(path()).size(), 0);
    // Waiting this way runs the event loop, without which a timed flush could not happen. The 5
    // seconds are only an upper limit for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFileInfo(path()).size() > 0; }, 5000));
    EXPECT_EQ(contents(path()), "timestamp,DataValue,SecondValue,Switch\n2026-12-15T09:00:00.005Z,12,3,Closed\n");

    h.model.takeGraphReading(GraphReading{At.addMSecs(100), -4, 0, GraphReading::Switch::Open});
    // stop must write out the row still held back. The file is compared right after it, with no
    // event loop in between.
    recorder.stop();
    EXPECT_EQ(contents(path()), "timestamp,DataValue,SecondValue,Switch\n2026-12-15T09:00:00.005Z,12,3,Closed\n"
                                "2026-12-15T09:00:00.105Z,-4,0,Open\n");
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].value<ReadingRecorder::End>(), ReadingRecorder::End::Asked);
    EXPECT_EQ(ended[0][2].toLongLong(), 2);
    EXPECT_FALSE(recorder.isRecording());

    // Nothing more once it has ended.
    h.model.takeGraphReading(GraphReading{At, 1, 1, GraphReading::Switch::Open});
    // Three line ends are the header and two rows, so the reading after the end added nothing.
    EXPECT_EQ(contents(path()).count('\n'), 3);
}

// The header is chosen by the first reading and not at the start. A graph reading after a live one
// does not fit the columns, so it ends the recording and is not written.
TEST_F(ReadingRecorderTest, TheFirstReadingSetsTheColumnsAndAnotherKindEndsTheRecording)
{
    ASSERT_EQ(recorder.start(path()), std::nullopt);
    LiveReading reading;
    reading.Position = 100;
    reading.TemperatureCode = 534;
    h.model.setLiveReading(reading);
    h.model.takeGraphReading(GraphReading{At, 12, 3, GraphReading::Switch::Closed});
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].value<ReadingRecorder::End>(), ReadingRecorder::End::OtherReadings);
    const QList<QByteArray> lines = contents(path()).split('\n');
    // Splitting a file that ends in a line feed leaves an empty last piece, so three pieces mean
    // the header and a single row.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], ReadingCsv::liveHeader().toLatin1());
    // Only position and temperature code were set, so the other columns show their defaults. The
    // time at the start is left out of the comparison.
    EXPECT_TRUE(lines[1].endsWith(",100,0,0,0,0,534,0.0")) << lines[1].toStdString();
}

TEST_F(ReadingRecorderTest, APortThatFailsEndsTheRecordingWithItsRowsKept)
{
    ASSERT_EQ(recorder.start(path()), std::nullopt);
    h.model.takeGraphReading(GraphReading{At, 12, 3, GraphReading::Switch::Unknown});
    // The loss shows at the port's next use.
    h.port->unplug();
    // The send is there only to make the link notice the loss. Its exception is expected and
    // dropped, since the test looks at what the recorder does about it.
    try {
        await(h.link.claimWire()).send("x");
    } catch (...) {
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ended.isEmpty(); }, 5000));
    EXPECT_EQ(ended[0][0].value<ReadingRecorder::End>(), ReadingRecorder::End::Disconnected);
    // An unknown switch state is written as an empty last column, so the row ends in a comma. The
    // row was still held back when the port failed, and it must be in the file all the same.
    EXPECT_EQ(contents(path()), "timestamp,DataValue,SecondValue,Switch\n2026-12-15T09:00:00.005Z,12,3,\n");
}

TEST_F(ReadingRecorderTest, AFileThatCannotBeOpenedOrWrittenIsReported)
{
    // The path runs through a directory that does not exist, so opening fails and start itself
    // returns the error.
    EXPECT_NE(recorder.start(path() + QStringLiteral("/missing/readings.csv")), std::nullopt);
    EXPECT_FALSE(recorder.isRecording());
    // On Linux this device can be opened but refuses every write for lack of space. The start
    // therefore succeeds, and the failure shows only when rows are written out.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    ASSERT_EQ(recorder.start(QStringLiteral("/dev/full")), std::nullopt);
    h.model.takeGraphReading(GraphReading{At, 12, 3, GraphReading::Switch::Open});
    recorder.stop();
    ASSERT_EQ(ended.size(), 1);
    // The recording was ended by stop, yet the reason must be the failure and not Asked, because
    // the row did not reach its target.
    EXPECT_EQ(ended[0][0].value<ReadingRecorder::End>(), ReadingRecorder::End::WriteFailed);
    EXPECT_EQ(ended[0][1].toString(), QStringLiteral("/dev/full")) << "the message names the file";
    EXPECT_FALSE(ended[0][3].toString().isEmpty());
}

struct FillCase {
    const char *label;
    int rowsBefore; ///< recorded and on the disk before it fills
};

// Lets googletest print the label when a case fails, in place of the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const FillCase &c)
{
    return os << c.label;
}

class RecordingOntoADiskThatFills : public ReadingRecorderTest, public ::testing::WithParamInterface<FillCase>
{
};

TEST_P(RecordingOntoADiskThatFills, EndsWithTheFailureAndOnlyWholeRowsUnderTheName)
{
    const WriteTargets::FullFileSystem fs;
    // Where such a file system cannot be set up, the test is skipped with the reason and not
    // failed.
    if (!fs.unavailable().empty())
        GTEST_SKIP() << fs.unavailable();
    const QString target = fs.path(QStringLiteral("readings.csv"));
    ASSERT_EQ(recorder.start(target), std::nullopt);
    const int before = GetParam().rowsBefore;
    for (int i = 0; i < before; ++i)
        h.model.takeGraphReading(GraphReading{At.addMSecs(i), i, 0, GraphReading::Switch::Open});
    // The rows must be on the disk before it fills. Otherwise they would still be in the buffer
    // and be lost with the later ones.
    if (before > 0)
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(target).size() > 0; }, 5000));
    ASSERT_TRUE(fs.fill());
    // More than the write buffer holds, so the refusal comes while rows
    // still arrive, part of a row on the disk.
    for (int i = 0; i < 2000 && ended.isEmpty(); ++i)
        h.model.takeGraphReading(GraphReading{At.addSecs(1).addMSecs(i), 1000 + i, 0, GraphReading::Switch::Open});
    recorder.stop();

    // stop was called after the recording had already ended, and that must not bring a second
    // signal.
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].value<ReadingRecorder::End>(), ReadingRecorder::End::WriteFailed);
    EXPECT_EQ(ended[0][1].toString(), target);
    EXPECT_TRUE(ended[0][3].toString().contains(QStringLiteral("space"), Qt::CaseInsensitive))
        << ended[0][3].toString().toStdString();
    EXPECT_FALSE(recorder.isRecording());
    fs.unfill();
    // With no room even for the first rows, nothing is worth keeping, and the file made at the
    // start has to be gone again.
    if (before == 0) {
        EXPECT_EQ(ended[0][2].toLongLong(), 0);
        EXPECT_EQ(fs.entries(), QStringList{}) << "no empty file under the target's name";
        return;
    }
    const QByteArray bytes = contents(target);
    ASSERT_TRUE(bytes.endsWith('\n')) << "no row cut short";
    // The last line feed is cut off first so that splitting gives no empty piece. The number of
    // lines less the header is then the number of rows.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    EXPECT_EQ(lines[0], ReadingCsv::graphHeader().toLatin1());
    EXPECT_EQ(lines.size() - 1, ended[0][2].toLongLong()) << "the rows said to be kept are the file's";
    // Rows after the fill may still have found room, so the number kept can be larger than the
    // number written before.
    EXPECT_GE(lines.size() - 1, before);
    // Both loops use 0 and Open, so each whole row ends the same way and a row cut anywhere would
    // not.
    for (const QByteArray &line : lines.mid(1))
        EXPECT_TRUE(line.endsWith(",0,Open")) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ReadingRecorder, RecordingOntoADiskThatFills,
                         ::testing::Values(FillCase{"RowsBeforeAreKeptWhole", 3},
                                           FillCase{"NothingWrittenLeavesNoFile", 0}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(ReadingRecorderTest, APipeIsRecordedIntoWhileReadAndRefusedAtOnceWhenNobodyReadsIt)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("readings"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // Opening a pipe nobody reads would wait for a reader, and the window
    // with it.
    EXPECT_EQ(recorder.start(fifo), std::optional<QString>(QStringLiteral("no program is reading from it")));
    EXPECT_FALSE(recorder.isRecording());

    // A non-blocking open for reading succeeds at once without a writer. It has to come before the
    // second start, which needs a reader on the pipe.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(recorder.start(fifo), std::nullopt);
    h.model.takeGraphReading(GraphReading{At, 12, 3, GraphReading::Switch::Closed});
    recorder.stop();
    char buffer[256] = {};
    // The recorder has stopped, so everything is already waiting in the pipe. Header and row come
    // to 76 bytes, and one read into 256 takes them all.
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);

    // A failed read gives -1, which qMax turns into a length of 0. The comparison then fails in
    // the normal way.
    EXPECT_EQ(QByteArray(buffer, int(qMax<ssize_t>(got, 0))),
              "timestamp,DataValue,SecondValue,Switch\n2026-12-15T09:00:00.005Z,12,3,Closed\n");
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].value<ReadingRecorder::End>(), ReadingRecorder::End::Asked);
    EXPECT_EQ(ended[0][1].toString(), fifo);
    struct stat info {};
    // The path must still be a pipe, which shows that the recorder wrote into it and did not put a
    // regular file in its place.
    EXPECT_TRUE(::stat(QFile::encodeName(fifo).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
}

} // namespace
