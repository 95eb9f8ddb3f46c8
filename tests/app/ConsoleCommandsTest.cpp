// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppSettings.h"
#include "CommandLine.h"
#include "ConsoleCommands.h"
#include "IniFile.h"
#include "PasswordHash.h"

#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// What one console command leaves behind: its exit code and the text of its two output streams.
// The tests pass arguments and typed input to run(), which goes through the real parser and
// ConsoleCommands::run on strings in place of the terminal, and then check the code, the texts and
// the settings file.
struct ConsoleRun {
    int code = 0;
    QString out;
    QString err;
};

// The input is taken by value because QTextStream needs a string it may point to for as long as it
// reads.
ConsoleRun run(const QStringList &args, QString input = {})
{
    ConsoleRun r;
    QTextStream in(&input);
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = ConsoleCommands::run(CommandLine::parse(QStringList{"verrolink"} + args), in, out, err);
    return r;
}

TEST(ConsoleCommands, HelpVersionAndErrors)
{
    const ConsoleRun help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--simulate")));
    const ConsoleRun version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("VerroLink ")));
    const ConsoleRun bad = run({"--bogus"});
    // Code 2 marks a request that cannot be accepted, here an unknown option; the message on the
    // error stream must name it.
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--bogus")));
}

TEST(ConsoleCommands, SetAdvancedWordStoresOnlyAHash)
{
    IniFile target("CsvCount=500\n");
    // The line ends in a carriage return and a line feed. Neither may become part of the word, or
    // the match against "Open Sesame" below would fail.
    const ConsoleRun r = run({"--set-advanced-word", "--settings-file", target.path()}, QStringLiteral("Open Sesame\r\n"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString stored = target.readValue(QString::fromLatin1(AppSettings::AdvancedWordKey));
    EXPECT_FALSE(stored.contains(QStringLiteral("Sesame")));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("Open Sesame"), stored));
    // Case counts in the word, so a lower-case spelling must not match.
    EXPECT_FALSE(PasswordHash::matches(QStringLiteral("open sesame"), stored));
    // The file's other settings stay.
    EXPECT_EQ(target.readValue(QStringLiteral("CsvCount")), QStringLiteral("500"));
}

TEST(ConsoleCommands, SetAdvancedWordRefusesAnEmptyWordOrAnUnwritableFile)
{
    IniFile target;
    // Just a line end gives an empty word: code 2, and nothing is stored.
    const ConsoleRun empty = run({"--set-advanced-word", "--settings-file", target.path()}, QStringLiteral("\n"));
    EXPECT_EQ(empty.code, 2);
    EXPECT_TRUE(target.readValue(QString::fromLatin1(AppSettings::AdvancedWordKey)).isEmpty());

    // Directories cannot be created under /proc, so the write fails whatever rights the test runs
    // with. The word itself is acceptable, hence code 1 and not 2.
    const ConsoleRun unwritable = run({"--set-advanced-word", "--settings-file", "/proc/verrolink/none.ini"},
                               QStringLiteral("word\n"));
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("cannot write")));
}

} // namespace
