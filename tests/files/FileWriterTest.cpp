// SPDX-License-Identifier: GPL-3.0-or-later
// Writing files on real file systems: a full one, a device, a pipe.
#include "FileWriter.h"
#include "TestFiles.h"
#include "WriteTargets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using WriteTargets::FullFileSystem;

// Each row is one write attempted with no room left. Whether old is null decides what the test
// demands afterwards: the same bytes under the target's name, or an empty directory.
struct FullCase {
    const char *label;
    const char *old; ///< the file there before; nullptr: none
    qsizetype newSize;
};

// GoogleTest prints a failing row through this operator; without it, the struct would be shown as
// raw bytes.
std::ostream &operator<<(std::ostream &os, const FullCase &c)
{
    return os << c.label;
}

class OnAFullFileSystem : public ::testing::TestWithParam<FullCase>
{
protected:
    void SetUp() override
    {
        // An empty text means the file system can be used. Otherwise the text is the skip reason,
        // and a skip in SetUp keeps the test body from running.
        if (!m_fs.unavailable().empty())
            GTEST_SKIP() << m_fs.unavailable();
    }

    FullFileSystem m_fs;
};

TEST_P(OnAFullFileSystem, AFailedWriteLeavesTheOldFileAsItWasAndNothingElse)
{
    const QString target = m_fs.path(QStringLiteral("sensor.vlcfg"));
    const FullCase &row = GetParam();
    if (row.old) {
        // Has to happen before fill(), since this write needs room of its own.
        ASSERT_EQ(FileWriter::write(target, QByteArray(row.old)), std::nullopt);
    }
    ASSERT_TRUE(m_fs.fill());

    // Content of 200 bytes can wait in a write buffer, so a lack of space may show only when it is
    // flushed; 65536 bytes can meet it during the write itself. Both have to end in a reported
    // failure.
    const std::optional<QString> failure = FileWriter::write(target, QByteArray(row.newSize, 'n'));

    ASSERT_TRUE(failure.has_value());
    // Only one word of the message is checked, in either case, so the rest of its wording may
    // differ.
    EXPECT_TRUE(failure->contains(QStringLiteral("space"), Qt::CaseInsensitive)) << failure->toStdString();
    // Comes before entries() is compared with an exact list, so nothing that fill() used may still
    // be listed by then.
    m_fs.unfill();
    if (row.old) {
        EXPECT_EQ(fileBytes(target), QByteArray(row.old));
        EXPECT_EQ(m_fs.entries(), QStringList{QStringLiteral("sensor.vlcfg")}) << "no file beside it is left";
    } else {
        EXPECT_EQ(m_fs.entries(), QStringList{}) << "nothing under the target's name, nothing beside it";
    }
}

// The label becomes part of the test's name, so it may hold only letters, digits and underscores
// and must differ from row to row.
INSTANTIATE_TEST_SUITE_P(FileWriter, OnAFullFileSystem,
                         ::testing::Values(FullCase{"SmallerThanTheWriteBuffer", "the good old file\n", 200},
                                           FullCase{"LargerThanTheWriteBuffer", "the good old file\n", 64 * 1024},
                                           FullCase{"NoFileBefore", nullptr, 200}),
                         [](const auto &info) { return std::string(info.param.label); });

// The counterpart to the full file system: the second write succeeds over an existing file, and
// the exact listing would show any helper file left behind.
TEST(FileWriterRoom, WithRoomTheNewFileTakesTheOldOnesPlaceAlone)
{
    const FullFileSystem fs;
    if (!fs.unavailable().empty())
        GTEST_SKIP() << fs.unavailable();
    const QString target = fs.path(QStringLiteral("report.html"));
    ASSERT_EQ(FileWriter::write(target, QByteArray("old")), std::nullopt);

    EXPECT_EQ(FileWriter::write(target, QByteArray("new")), std::nullopt);

    EXPECT_EQ(fileBytes(target), QByteArray("new"));
    EXPECT_EQ(fs.entries(), QStringList{QStringLiteral("report.html")});
}

// Writing to a temporary file and renaming it over the target would turn the device's path into a
// regular file. The two checks at the end would catch that, even though the write itself fails.
TEST(FileWriterDevice, ADeviceIsWrittenInPlaceNeverReplacedAndItsFailureReported)
{
    const WriteTargets::FullDevice device;
    if (!device.unavailable().empty())
        GTEST_SKIP() << device.unavailable();

    const std::optional<QString> failure = FileWriter::write(device.path(), QByteArray(100, 'x'));

    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QStringLiteral("space"), Qt::CaseInsensitive)) << failure->toStdString();
    EXPECT_TRUE(WriteTargets::isCharacterDevice(device.path()));
    EXPECT_TRUE(FileWriter::isSpecialFile(device.path()));
}

class FileWriterPipe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The mode lets the owner both read and write, which the tests need because they open both
        // ends themselves.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo()).constData(), 0600), 0);
    }
    QString fifo() const { return m_dir.filePath(QStringLiteral("pipe")); }
    // False as well when stat() fails, so a pipe that was removed and one replaced by a regular
    // file both fail the check.
    bool isFifo() const
    {
        struct stat info {};
        return ::stat(QFile::encodeName(fifo()).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

    QTemporaryDir m_dir;
};

// A plain blocking open of a pipe for writing waits until a reader comes, so a writer that opened
// it that way would hang here instead of failing.
TEST_F(FileWriterPipe, APipeThatNobodyReadsIsRefusedAtOnce)
{
    const std::optional<QString> failure = FileWriter::write(fifo(), QByteArray("report"));

    EXPECT_EQ(failure, std::optional<QString>(QStringLiteral("no program is reading from it")));
    EXPECT_TRUE(isFifo());
}

TEST_F(FileWriterPipe, APipeWithAReaderGetsEveryByteAndStaysAPipe)
{
    // The reader has to be there before the write, or the write is refused. O_NONBLOCK lets this
    // end open although no writer exists yet.
    const int reader = ::open(QFile::encodeName(fifo()).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    EXPECT_EQ(FileWriter::write(fifo(), QByteArray("the report")), std::nullopt);

    char buffer[64] = {};
    // Reading after the write is enough: the ten bytes fit into the pipe's own buffer, so the
    // writer needs nobody to drain it meanwhile.
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    // read() gives -1 on an error; raised to 0 it makes an empty array, and the comparison fails
    // plainly. QByteArray would take a negative length as a request to measure the text itself.
    EXPECT_EQ(QByteArray(buffer, int(qMax<ssize_t>(got, 0))), QByteArray("the report"));
    EXPECT_TRUE(isFifo());
}

TEST_F(FileWriterPipe, AStreamIntoAPipeThatNobodyReadsIsRefusedWithoutWaiting)
{
    QFile file;

    EXPECT_EQ(FileWriter::openStream(file, fifo()), std::optional<QString>(QStringLiteral("no program is reading from it")));
    // After a refusal the caller's QFile must still be closed, not half set up.
    EXPECT_FALSE(file.isOpen());
}

// Both ways of writing, whole content and stream, must refuse the directory, and neither may
// remove it to make room for a file.
TEST(FileWriterFolder, AFolderIsRefusedAndStaysAFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("capture.bmp")));
    const QString target = dir.filePath(QStringLiteral("capture.bmp"));
    QFile file;

    EXPECT_TRUE(FileWriter::write(target, QByteArray("x")).has_value());
    EXPECT_TRUE(FileWriter::openStream(file, target).has_value());
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST(FileWriterFill, AFillThatFailsKeepsTheOldFileAndGivesItsReason)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_EQ(FileWriter::write(target, QByteArray("old picture")), std::nullopt);

    // The callback puts 11 bytes into the device before it gives up, so the test covers partly
    // written content. Its text has to reach the caller unchanged.
    const std::optional<QString> failure = FileWriter::write(target, [](QIODevice &device) -> std::optional<QString> {
        device.write("half a pict");
        return QStringLiteral("the encoder gave up");
    });

    EXPECT_EQ(failure, std::optional<QString>(QStringLiteral("the encoder gave up")));
    EXPECT_EQ(fileBytes(target), QByteArray("old picture"));
    // Hidden files are listed too, so a leftover whose name begins with a dot would be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("chart.png")});
}

// The new text is shorter than the old on purpose: without emptying, the five bytes of "today"
// would overwrite only the start and leave "todayrday's log".
TEST(FileWriterStream, AStreamEmptiesARegularFileFirst)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("terminal.log"));
    ASSERT_EQ(FileWriter::write(target, QByteArray("yesterday's log")), std::nullopt);
    QFile file;

    ASSERT_EQ(FileWriter::openStream(file, target), std::nullopt);
    file.write("today");
    // Closing flushes what QFile still buffers; the bytes are read back only after that.
    file.close();

    EXPECT_EQ(fileBytes(target), QByteArray("today"));
}

} // namespace
