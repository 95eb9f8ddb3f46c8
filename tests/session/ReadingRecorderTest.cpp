// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingRecorder.h"

#include "ReadingCsv.h"
#include "SessionHarness.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QDateTime At(QDate(2026, 12, 15), QTime(9, 0, 0, 5), Qt::UTC);

class ReadingRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(QStringLiteral("readings.csv")); }
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    SessionHarness h;
    ReadingRecorder recorder{h.session};
    QSignalSpy ended{&recorder, &ReadingRecorder::ended};

private:
    QTemporaryDir m_dir;
};

TEST_F(ReadingRecorderTest, RowsReachTheDiskWithinASecondAndAllOfThemAtTheEnd)
{
    ASSERT_EQ(recorder.start(path()), std::nullopt);
    h.model.takeGraphReading(GraphReading{At, 12, 3, GraphReading::Switch::Closed});
    // Kept back for the next flush: a fast run does not write a row at a time.
    EXPECT_EQ(QFileInfo(path()).size(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFileInfo(path()).size() > 0; }, 5000));
    EXPECT_EQ(contents(path()), "timestamp,DataValue,SecondValue,Switch\n2026-12-15T09:00:00.005Z,12,3,Closed\n");

    h.model.takeGraphReading(GraphReading{At.addMSecs(100), -4, 0, GraphReading::Switch::Open});
    recorder.stop();
    EXPECT_EQ(contents(path()), "timestamp,DataValue,SecondValue,Switch\n2026-12-15T09:00:00.005Z,12,3,Closed\n"
                                "2026-12-15T09:00:00.105Z,-4,0,Open\n");
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].value<ReadingRecorder::End>(), ReadingRecorder::End::Asked);
    EXPECT_EQ(ended[0][2].toLongLong(), 2);
    EXPECT_FALSE(recorder.isRecording());

    // Nothing more once it has ended.
    h.model.takeGraphReading(GraphReading{At, 1, 1, GraphReading::Switch::Open});
    EXPECT_EQ(contents(path()).count('\n'), 3);
}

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
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], ReadingCsv::liveHeader().toLatin1());
    EXPECT_TRUE(lines[1].endsWith(",100,0,0,0,0,534,0.0")) << lines[1].toStdString();
}

TEST_F(ReadingRecorderTest, APortThatFailsEndsTheRecordingWithItsRowsKept)
{
    ASSERT_EQ(recorder.start(path()), std::nullopt);
    h.model.takeGraphReading(GraphReading{At, 12, 3, GraphReading::Switch::Unknown});
    // The loss shows at the port's next use.
    h.port->unplug();
    try {
        await(h.link.claimWire()).send("x");
    } catch (...) {
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ended.isEmpty(); }, 5000));
    EXPECT_EQ(ended[0][0].value<ReadingRecorder::End>(), ReadingRecorder::End::Disconnected);
    EXPECT_EQ(contents(path()), "timestamp,DataValue,SecondValue,Switch\n2026-12-15T09:00:00.005Z,12,3,\n");
}

TEST_F(ReadingRecorderTest, AFileThatCannotBeOpenedOrWrittenIsReported)
{
    EXPECT_NE(recorder.start(path() + QStringLiteral("/missing/readings.csv")), std::nullopt);
    EXPECT_FALSE(recorder.isRecording());
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    ASSERT_EQ(recorder.start(QStringLiteral("/dev/full")), std::nullopt);
    h.model.takeGraphReading(GraphReading{At, 12, 3, GraphReading::Switch::Open});
    recorder.stop();
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].value<ReadingRecorder::End>(), ReadingRecorder::End::WriteFailed);
    EXPECT_FALSE(ended[0][3].toString().isEmpty());
}

} // namespace
