// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalFixture.h"

#include "HistoryExport.h"
#include "TestFiles.h"
#include "WriteTargets.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

namespace {

struct ExportRow {
    const char *label;
    QStringList typed;
    // The whole content of the file, line ends included, so a missing or extra end of line fails
    // the row.
    QByteArray bytes;
};

std::ostream &operator<<(std::ostream &os, const ExportRow &row)
{
    return os << row.label;
}

// TerminalFixture is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class Export : public TerminalFixture, public ::testing::WithParamInterface<ExportRow>
{
};

} // namespace

TEST_P(Export, WritesTheHistoryLinesAndOpensTheFile)
{
    startTerminal();
    for (const QString &command : GetParam().typed)
        type(command);

    terminal().BtnExcel()->click();

    // Spelled out here instead of taken from exportPath(), so the row also checks the default
    // folder and file name.
    const QString path = QDir(tempDir()).filePath(QStringLiteral("verrolink.csv"));
    EXPECT_EQ(fileBytes(path), GetParam().bytes);
    EXPECT_EQ(opener().opened, QStringList{path});
    EXPECT_TRUE(titledPrompts().isEmpty());
}

// V adds two lines, the command and its reply, while Piggy/AB12 gets no reply line. An empty
// history is still exported and opened, as a file of zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Terminal, Export,
    ::testing::Values(ExportRow{"EmptyHistoryEmptyFile", {}, ""},
                      ExportRow{"EachLineEndsWithCarriageReturnLineFeed",
                                {"V", "Piggy/AB12"},
                                "V\r\n2410,0204,02AAB,123456\r\nPiggy/AB12\r\n"}),
    [](const auto &info) { return std::string(info.param.label); });

using HistoryExportTest = TerminalFixture;

TEST_F(HistoryExportTest, ASecondExportReplacesTheFirst)
{
    startTerminal();
    type(QStringLiteral("V"));
    terminal().BtnExcel()->click();
    // Cleared on the model directly, which leaves out the button's confirmation. The second export
    // is 12 bytes against 27 for the first, so appending to the old file or failing to truncate it
    // would show.
    window().model().clearHistory();
    type(QStringLiteral("Piggy/AB12"));

    terminal().BtnExcel()->click();

    EXPECT_EQ(fileBytes(files().exportPath()), "Piggy/AB12\r\n");
    EXPECT_EQ(opener().opened.size(), 2);
}

TEST_F(HistoryExportTest, AFileThatCannotBeWrittenIsReportedAndNotOpened)
{
    startTerminal();
    type(QStringLiteral("V"));
    // A folder of that name stands where the file must go, as a file held
    // open by the spreadsheet application would.
    ASSERT_TRUE(QDir(tempDir()).mkdir(QStringLiteral("verrolink.csv")));

    terminal().BtnExcel()->click();

    EXPECT_EQ(titledPrompts(), QStringList{"Error: Cant create file, Ensure Excel is not running"});
    EXPECT_TRUE(opener().opened.isEmpty());
}

TEST_F(HistoryExportTest, NoApplicationToOpenTheFileIsAPlainWarningNamingIt)
{
    startTerminal();
    type(QStringLiteral("V"));
    // Makes the opening step fail while the write before it still succeeds.
    opener().failure = QStringLiteral("No application could open the file");

    terminal().BtnExcel()->click();

    // On Windows the prompt shows backslashes, so the expected path is converted in the same way.
    const QString path = QDir::toNativeSeparators(files().exportPath());
    EXPECT_EQ(titledPrompts(), QStringList{QStringLiteral("Warning: The history is saved in %1, but no application "
                                                          "opened it. Open the file in a spreadsheet application to "
                                                          "see it.")
                                               .arg(path)});
    EXPECT_EQ(fileBytes(files().exportPath()), "V\r\n2410,0204,02AAB,123456\r\n")
        << "the file is written before it is opened";
}

TEST_F(HistoryExportTest, AFullDiskKeepsTheLastExportWholeAndOpensNothing)
{
    const WriteTargets::FullFileSystem fs;
    if (!fs.unavailable().empty())
        GTEST_SKIP() << fs.unavailable();
    startTerminal();
    // Must come before the first click, so that both exports go to the file system that is filled
    // between them.
    files().setExportDirectory(fs.path(QString()));
    type(QStringLiteral("V"));
    terminal().BtnExcel()->click();
    const QByteArray first = fileBytes(files().exportPath());
    ASSERT_EQ(first, "V\r\n2410,0204,02AAB,123456\r\n");
    ASSERT_TRUE(fs.fill());
    type(QStringLiteral("Piggy/AB12"));

    terminal().BtnExcel()->click();

    EXPECT_EQ(titledPrompts(), QStringList{"Error: Cant create file, Ensure Excel is not running"});
    EXPECT_EQ(opener().opened.size(), 1) << "only the first export is opened";
    fs.unfill();
    EXPECT_EQ(fileBytes(files().exportPath()), first);
    // A failed export must not leave a partly written file beside the old one.
    EXPECT_EQ(fs.entries(), QStringList{QStringLiteral("verrolink.csv")});
}

TEST_F(HistoryExportTest, AMissingExportDirectoryIsCreated)
{
    startTerminal();
    QTemporaryDir base;
    // Two levels are missing, VerroLink and data inside it, so creating just the last folder would
    // not be enough.
    const QString nested = base.filePath(QStringLiteral("VerroLink/data"));
    files().setExportDirectory(nested);

    terminal().BtnExcel()->click();

    EXPECT_TRUE(QFile::exists(nested + QStringLiteral("/verrolink.csv")));
    EXPECT_FALSE(TerminalFiles::defaultExportDirectory().isEmpty());
}

TEST(HistoryExportLines, EachLineEndsWithCarriageReturnLineFeedInLatin1)
{
    EXPECT_EQ(HistoryExport::fileBytes({"a,b", "", "\u00E9\u20AC"}), QByteArray("a,b\r\n\r\n\xE9?\r\n"));
}
