// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalFixture.h"

#include "TerminalLog.h"
#include "TestFiles.h"
#include "WriteTargets.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <sys/stat.h>

namespace {

// Drives the terminal log two ways: through the window, where the log button, a scripted save
// dialog and a simulated sensor stand around it, and directly on a TerminalLog with ordinary
// files, a device, a pipe and a full file system. The tests compare the file's bytes with two
// header lines followed by entries that bring their own leading line break, so the header ends
// without one. The dialog's answer has to be set before the log button is clicked, because that
// click asks for the path. A second click closes the file and asks nothing.
QByteArray header()
{
    return "Date: " + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toLatin1()
        + "\r\nVerroLink Terminal Data";
}

struct LogRow {
    const char *label;
    /// Typed and sent with Enter; a button's name when it starts with "Btn".
    const char *action;
    // When set, the sensor stops answering once logging has begun, so the action runs into the
    // shortened timeout and its message takes the place of the reply.
    bool silent;
    /// What the log holds after its header; "{config}" and "{data}" stand
    /// for the sensor's replies.
    QByteArray entries;
};

std::ostream &operator<<(std::ostream &os, const LogRow &row)
{
    return os << row.label;
}

// Rows with an empty entries field expect the header alone: the action may show something in the
// window but must leave no trace in the file. A timeout message is logged like a reply, and for a
// button press it is the sole entry, since no typed command precedes it.
const LogRow LogRows[] = {
    {"OneCharacterCommandAddsCommandAndReply", "V", false, "\r\nV\r\n2410,0204,02AAB,123456"},
    {"TimeOutAddsItsMessage", "V", true, "\r\nV\r\nCould not process command! (timeout)"},
    {"EightCharacterCommandAddsTheConfiguration", "CalR0400", false, "\r\nCalR0400\r\n{config}"},
    {"EightCharacterTimeOut", "CalR0400", true, "\r\nCalR0400\r\nCould not process command! (timeout)"},
    {"PiggySlashAddsOnlyTheCommand", "Piggy/AB12", false, "\r\nPiggy/AB12"},
    {"RefusedCommandAddsNothing", "piggy", false, ""},
    {"PollSensorAddsTheReply", "BtnPollSensor", false, "\r\n{data}"},
    {"PollTimeOutAddsItsMessage", "BtnPollSensor", true, "\r\nCould not process command! (timeout)"},
    {"SwitchReadingIsNotLogged", "BtnSwitchDebug", false, ""},
};

class LoggedTexts : public TerminalFixture, public ::testing::WithParamInterface<LogRow>
{
};

} // namespace

// Logging starts while the sensor still answers, then the row's action runs, and the file is read
// twice: once with the log open and once after it was stopped. Equal bytes both times mean that
// stopping adds nothing, no closing line and no final line break.
TEST_P(LoggedTexts, FollowTheHeaderEachAfterALineBreak)
{
    const LogRow &row = GetParam();
    startTerminal();
    const QString path = tempPath(QStringLiteral("terminal.txt"));
    dialogs().answer = path;
    terminal().BtnLog()->click();
    ASSERT_TRUE(files().isLogging());
    if (row.silent) {
        shortenTimeout();
        sensor().faults().silent = true;
    }

    const QString action = QString::fromLatin1(row.action);
    if (action.startsWith(QStringLiteral("Btn")))
        press(control<QPushButton>(row.action));
    else
        type(action);
    // This read must come before the click that stops logging. Closing a file flushes it, so a
    // later read could not tell whether the entries had reached the disk on their own.
    const QByteArray beforeStop = fileBytes(path);
    terminal().BtnLog()->click();

    QByteArray expected = header() + row.entries;
    // The placeholders are filled after the action has run, so the configuration compared is the
    // one the sensor holds after a CalR0400 and not the one it started with.
    expected.replace("{config}", sensor().configLine());
    expected.replace("{data}", sensor().dataLine(0));
    EXPECT_EQ(beforeStop, expected) << "every entry is on the disk as soon as it is shown";
    EXPECT_EQ(fileBytes(path), expected);
}

INSTANTIATE_TEST_SUITE_P(Terminal, LoggedTexts, ::testing::ValuesIn(LogRows),
                         [](const auto &info) { return std::string(info.param.label); });

using TerminalLoggingTest = TerminalFixture;

TEST_F(TerminalLoggingTest, StartedAndStoppedAtOnceHoldsTheTwoHeaderLines)
{
    startTerminal();
    // The name has no suffix on purpose: the suffix is handed to the dialog as a default, while
    // the path the dialog returns is used unchanged, both in the status text and on the disk.
    const QString path = tempPath(QStringLiteral("session"));
    dialogs().answer = path;

    terminal().BtnLog()->click();

    // A fatal check, because the next line takes a reference to the first request and an empty
    // list has none.
    ASSERT_EQ(dialogs().asked.size(), 1);
    const FileDialogs::SaveRequest &request = dialogs().asked.constFirst();
    EXPECT_EQ(request.title, "Save log file as...");
    EXPECT_EQ(request.filters, QStringList({"Text file (*.txt)", "Log file (*.log)"}));
    EXPECT_EQ(request.defaultSuffix, "txt");
    EXPECT_EQ(terminal().BtnLog()->text(), "Stop &Log");
    EXPECT_EQ(window().statusPanelText(1), "Logging to " + QDir::toNativeSeparators(path));
    EXPECT_TRUE(files().isLogging());

    terminal().BtnLog()->click();

    EXPECT_EQ(dialogs().asked.size(), 1) << "stopping asks nothing";
    EXPECT_EQ(terminal().BtnLog()->text(), "&Logging");
    EXPECT_EQ(window().statusPanelText(1), "Log file closed.");
    EXPECT_FALSE(files().isLogging());
    EXPECT_FALSE(window().terminalLog().isOpen());
    EXPECT_EQ(fileBytes(path), header());
    EXPECT_TRUE(titledPrompts().isEmpty());
}

// The old content is 500 bytes, far longer than the header, so anything left over from it would
// show up behind the header in the comparison.
TEST_F(TerminalLoggingTest, AnExistingFileIsTruncated)
{
    startTerminal();
    const QString path = tempPath(QStringLiteral("old.log"));
    {
        // The inner scope destroys the QFile, which flushes and closes it, so the old bytes are on
        // the disk before the log opens the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(500, 'x'));
    }
    dialogs().answer = path;

    terminal().BtnLog()->click();
    terminal().BtnLog()->click();

    EXPECT_EQ(fileBytes(path), header());
}

TEST_F(TerminalLoggingTest, CancellingTheSaveDialogChangesNothing)
{
    startTerminal();
    // A recognisable text is put in the panel first; otherwise an untouched panel and one that was
    // cleared could look the same.
    window().setStatusPanelText(1, QStringLiteral("as before"));
    // An empty optional is how the scripted dialog reports a cancel, as opposed to returning a
    // path.
    dialogs().answer.reset();

    terminal().BtnLog()->click();

    EXPECT_EQ(dialogs().asked.size(), 1);
    EXPECT_EQ(terminal().BtnLog()->text(), "&Logging");
    EXPECT_EQ(window().statusPanelText(1), "as before");
    EXPECT_FALSE(files().isLogging());
    EXPECT_TRUE(titledPrompts().isEmpty());
}

TEST_F(TerminalLoggingTest, AFileThatCannotBeOpenedIsReportedAndLoggingStaysOff)
{
    startTerminal();
    window().setStatusPanelText(1, QStringLiteral("as before"));
    // The parent folder does not exist, and opening a file does not create folders, so the open
    // fails without any special permissions or devices.
    dialogs().answer = tempPath(QStringLiteral("no such folder/terminal.txt"));

    terminal().BtnLog()->click();

    ASSERT_EQ(window().prompts().history().size(), 1);
    const PromptService::Prompt &prompt = window().prompts().history().constFirst();
    EXPECT_EQ(prompt.title, "File Error");
    EXPECT_EQ(prompt.text, "Can't perform one of the following file operations: Open, Close.");
    EXPECT_EQ(prompt.buttons, PromptService::Buttons::OkCancel);
    EXPECT_EQ(terminal().BtnLog()->text(), "&Logging");
    EXPECT_EQ(window().statusPanelText(1), "as before");
    EXPECT_FALSE(files().isLogging());
}

namespace {

/// A log file on a disk that fills up when the test says so: from then on
/// every write fails as a full disk makes it fail.
class FillingDiskFile : public QFile
{
public:
    // The flag is held by reference, so a test can flip it after the log has opened the file and
    // the next write sees the change. The bool must therefore outlive this object.
    FillingDiskFile(const QString &path, const bool &full)
        : QFile(path)
        , m_full(full)
    {
    }

protected:
    // QIODevice::write() ends up here, so returning -1 makes the caller's write fail. The error
    // string is set first because it is the reason the log passes on to the prompt and the status
    // panel.
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_full) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        return QFile::writeData(data, length);
    }

private:
    const bool &m_full;
};

} // namespace

// One exchange is logged on a working disk, the next meets a full one, and a third is typed after
// space has returned. The file must keep the first exchange and nothing of the other two, while
// the terminal carries on with its commands.
TEST_F(TerminalLoggingTest, AFailedWriteStopsLoggingSaysWhyAndKeepsWhatWasWritten)
{
    startTerminal();
    bool diskFull = false;
    // The factory has to be in place before the log button is clicked, since the device is made
    // when the log opens.
    window().terminalLog().setDeviceFactory(
        [&diskFull](const QString &path) { return std::make_unique<FillingDiskFile>(path, diskFull); });
    const QString path = tempPath(QStringLiteral("terminal.txt"));
    dialogs().answer = path;
    terminal().BtnLog()->click();
    type(QStringLiteral("V"));
    ASSERT_TRUE(titledPrompts().isEmpty());

    diskFull = true;
    type(QStringLiteral("V"));

    // Exactly one prompt is expected although both the command and its reply would have been
    // logged: the failure on the first stops logging, so the second is not attempted.
    EXPECT_EQ(titledPrompts(),
              QStringList{"File Error: The log file " + QDir::toNativeSeparators(path)
                          + " could not be written (No space left on device). Logging has stopped; everything "
                            "logged before is kept in the file."});
    EXPECT_EQ(terminal().BtnLog()->text(), "&Logging");
    EXPECT_EQ(window().statusPanelText(1), "Log file closed: No space left on device");
    EXPECT_FALSE(files().isLogging());
    EXPECT_FALSE(window().terminalLog().isOpen());
    EXPECT_EQ(fileBytes(path), header() + "\r\nV\r\n2410,0204,02AAB,123456");
    // The terminal itself goes on: the command was sent and its reply shown.
    EXPECT_EQ(history().mid(history().size() - 2), QStringList({"V", "2410,0204,02AAB,123456"}));

    // Nothing more is tried, and the next press of the button starts a new log.
    diskFull = false;
    // Space is back, yet logging stays off until the user asks for it again, so the file and the
    // number of prompts remain as they were.
    type(QStringLiteral("V"));
    EXPECT_EQ(titledPrompts().size(), 1);
    EXPECT_EQ(fileBytes(path), header() + "\r\nV\r\n2410,0204,02AAB,123456");
    terminal().BtnLog()->click();
    EXPECT_TRUE(files().isLogging());
    EXPECT_EQ(terminal().BtnLog()->text(), "Stop &Log");
    // Stops the log while diskFull, which the open file refers to, is still in scope.
    terminal().BtnLog()->click();
}

// --- The log file on its own -------------------------------------------------

struct FileTextRow {
    const char *label;
    QString text;
    QByteArray bytes;
};

class LogFileText : public ::testing::TestWithParam<FileTextRow>
{
};

TEST_P(LogFileText, IsEightBitWithCarriageReturnLineFeeds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    TerminalLog log;
    ASSERT_TRUE(log.open(path, QStringLiteral("01/02/2024")));
    log.write(GetParam().text);
    log.close();

    EXPECT_EQ(fileBytes(path), "Date: 01/02/2024\r\nVerroLink Terminal Data\r\n" + GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalLog, LogFileText,
    ::testing::Values(FileTextRow{"PlainText", QStringLiteral("8004,0001"), "8004,0001"},
                      FileTextRow{"LineFeedInsideTheText", QStringLiteral("ab\ncd"), "ab\r\ncd"},
                      FileTextRow{"OutsideLatin1", QStringLiteral("a\u20ACb\u00E9"), "a?b\xE9"},
                      FileTextRow{"Empty", QString(), ""}),
    [](const auto &info) { return std::string(info.param.label); });

// --- The log file on real targets that fail ------------------------------

TEST(TerminalLogTarget, ADeviceThatTakesNoByteRefusesTheLogAndStaysADevice)
{
    const WriteTargets::FullDevice device;
    if (!device.unavailable().empty())
        GTEST_SKIP() << device.unavailable();
    TerminalLog log;

    EXPECT_FALSE(log.open(device.path(), QStringLiteral("01/02/2024")));
    EXPECT_FALSE(log.isOpen());
    // A log that fails to open may clean up the file it created, but a path that already named a
    // device must be left in place.
    EXPECT_TRUE(WriteTargets::isCharacterDevice(device.path()));
}

// Opening a pipe for writing normally blocks until someone opens it for reading. Here nobody does,
// so an open that waits would hang the test instead of failing it.
TEST(TerminalLogTarget, APipeThatNobodyReadsIsRefusedInsteadOfWaitedFor)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("log"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TerminalLog log;

    EXPECT_FALSE(log.open(fifo, QStringLiteral("01/02/2024")));
    struct stat info {};
    EXPECT_TRUE(::stat(QFile::encodeName(fifo).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
}

// Covers both moments a disk can be full: while the header is written, where no file may remain,
// and in the middle of a session, where the text that did not fit must be cut off again
// completely.
TEST(TerminalLogTarget, AFullDiskLeavesNoHeaderAloneAndNoTextCutShort)
{
    const WriteTargets::FullFileSystem fs;
    if (!fs.unavailable().empty())
        GTEST_SKIP() << fs.unavailable();
    const QString path = fs.path(QStringLiteral("terminal.txt"));
    const QString date = QStringLiteral("01/02/2024");
    ASSERT_TRUE(fs.fill());
    TerminalLog log;

    EXPECT_FALSE(log.open(path, date));
    EXPECT_EQ(fs.entries(), QStringList{}) << "no empty log under the name";

    fs.unfill();
    ASSERT_TRUE(log.open(path, date));
    QString reason;
    // Installed after the successful open, so the reason collected here can come only from a later
    // write.
    log.setFailureHandler([&reason](const QString &why) { reason = why; });
    ASSERT_TRUE(fs.fill());
    // Texts longer than what the file's last block has left.
    const QString text = QString(1500, u'x');
    int written = 0;
    // The counter also includes the write that failed. With 4096-byte blocks, for example, the 41
    // header bytes leave 4055, room for two texts of 1502 bytes; the third fails, written ends at
    // 3 and the file holds 2. The limit of 20 ends the loop should the log never close.
    for (; written < 20 && log.isOpen(); ++written)
        log.write(text);

    EXPECT_FALSE(log.isOpen());
    EXPECT_TRUE(reason.contains(QStringLiteral("space"), Qt::CaseInsensitive)) << reason.toStdString();
    fs.unfill();
    const QByteArray bytes = fileBytes(path);
    const QByteArray head = "Date: 01/02/2024\r\nVerroLink Terminal Data";
    ASSERT_TRUE(bytes.startsWith(head));
    const QByteArray texts = bytes.mid(head.size());
    // A stored text takes 1502 bytes, its 1500 characters and the line break before them, so any
    // remainder means a partly written text was left behind.
    EXPECT_EQ(texts.size() % (text.size() + 2), 0) << "whole texts only, " << texts.size() << " bytes";
    EXPECT_LT(texts.size() / (text.size() + 2), written);
}

// The log button is not pressed a second time, so closing the window is what has to finish the
// file and reset the logging state.
TEST_F(TerminalLoggingTest, ClosingTheProgramClosesTheLogWithEverythingInIt)
{
    startTerminal();
    const QString path = tempPath(QStringLiteral("to-the-end.txt"));
    dialogs().answer = path;
    terminal().BtnLog()->click();
    type(QStringLiteral("V"));

    ASSERT_TRUE(closeWindow(int(TFrmMain::CloseGrace.count())));

    EXPECT_FALSE(window().terminalLog().isOpen());
    EXPECT_FALSE(files().isLogging());
    EXPECT_EQ(fileBytes(path), header() + "\r\nV\r\n2410,0204,02AAB,123456");
}
