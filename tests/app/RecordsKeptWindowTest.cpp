// SPDX-License-Identifier: GPL-3.0-or-later
// The window where its records file cannot be used: a file that is not a
// database is kept aside with a warning that says where; records that could
// not be written anywhere are, at File, Exit, saved to a file the user
// chooses (which verrolink-cli records import loads) or discarded.
#include "AnsweringDialogs.h"
#include "MainWindowFixture.h"
#include "RecordImport.h"
#include "RecordQuery.h"
#include "ScratchMount.h"
#include "SimProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace {

// Drives the real main window against a records path it cannot use and checks that the user is
// told and the records stay recoverable. startOn points VERROLINK_RECORDS at the path, installs
// scripted file dialogs and lets the first detection make a record; each test then detects again,
// waits for a prompt and leaves through File, Exit. What the user was told is read from the prompt
// history, which must happen before resetWindow. Records are read back only after it, from the new
// database or from the file saved at exit.
class RecordsKeptWindow : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The variable belongs to the whole process, so its value is kept here before startOn
        // replaces it.
        m_savedRecords = qgetenv("VERROLINK_RECORDS");
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        qputenv("VERROLINK_RECORDS", m_savedRecords);
    }

    /// The window on the simulated sensor with its records in path, shown
    /// and started; the first detection has made a record.
    void startOn(const QString &path)
    {
        // Set before the window is made, so that whatever reads the variable from then on gets
        // this path.
        qputenv("VERROLINK_RECORDS", "sqlite:" + QFile::encodeName(path));
        makeWindow("Comport=1\n" + Defaults);
        auto dialogs = std::make_unique<AnsweringDialogs>();
        // The window takes ownership two lines below, so the plain pointer is taken first; tests
        // may use it only while the window exists.
        m_dialogs = dialogs.get();
        window().setFileDialogs(std::move(dialogs));
        createSimulated("AAB");
        window().show();
        startUp();
    }

    std::optional<PromptService::Prompt> promptTitled(const QString &title)
    {
        // The first match is returned as a copy, which stays usable after the history or the
        // window is gone.
        const QList<PromptService::Prompt> &history = window().prompts().history();
        for (const PromptService::Prompt &prompt : history) {
            if (prompt.title == title)
                return prompt;
        }
        return std::nullopt;
    }

    std::optional<PromptService::Prompt> exitQuestion()
    {
        // Found by its Save and Discard buttons, because its title, "Warning", is also that of the
        // prompt about a file kept aside.
        for (const PromptService::Prompt &prompt : window().prompts().history()) {
            if (prompt.buttons == PromptService::Buttons::SaveDiscard)
                return prompt;
        }
        return std::nullopt;
    }

    void exitWindow()
    {
        item("Exit1").trigger();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window().isClosed(); }, int(TFrmMain::CloseGrace.count()) + 5000));
    }

    QTemporaryDir m_dir;
    QByteArray m_savedRecords;
    AnsweringDialogs *m_dialogs = nullptr;
};

TEST_F(RecordsKeptWindow, ARecordsFileThatIsNoDatabaseIsKeptAsideWithAWarningThatSaysWhere)
{
    const QString path = m_dir.filePath(QStringLiteral("records.sqlite"));
    const QByteArray before = "these are not records\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();

    startOn(path);
    // startOn's detection made one record and this makes another, hence the lower bound of two
    // below.
    choose("DetectSensor1");
    settle();
    ASSERT_TRUE(QTest::qWaitFor([this] { return promptTitled(QStringLiteral("Warning")).has_value(); }, 10000));
    const QString text = promptTitled(QStringLiteral("Warning"))->text;
    // The end of the name is not known beforehand, so the file is found by pattern; exactly one
    // match shows that the second record did not set another file aside.
    const QStringList aside = QDir(m_dir.path()).entryList({QStringLiteral("records.sqlite.broken-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(m_dir.filePath(aside.constFirst())))) << text.toStdString();
    EXPECT_EQ(fileBytes(m_dir.filePath(aside.constFirst())), before);

    exitWindow();
    EXPECT_FALSE(exitQuestion()) << "every record was kept in the new file";
    resetWindow();
    // The new database stands under the original name, so the same path that held the text now
    // yields records.
    const QList<ActionRecord> kept = RecordQuery::read(RecordsUrl::sqlite(path), {});
    ASSERT_GE(kept.size(), 2) << "both detections";
    for (const ActionRecord &record : kept)
        EXPECT_EQ(record.sensor.SensorId, QStringLiteral("123456"));
}

// One answer to the exit question; name becomes the last part of the test's name.
struct ExitCase {
    const char *name;
    PromptService::Answer answer;
};

class RecordsUnkeptAtExit : public RecordsKeptWindow, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(RecordsUnkeptAtExit, AreSavedOrDiscardedAsTheUserSays)
{
    ScratchMount place(ScratchMount::State::ReadOnly);
    // Where no such mount can be had, the reason is reported and the test skipped rather than
    // failed.
    if (!place.unavailable().empty())
        GTEST_SKIP() << place.unavailable();
    const QString records = place.filePath(QStringLiteral("records.sqlite"));
    startOn(records);
    choose("DetectSensor1");
    settle();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window().prompts().history().isEmpty(); }, 10000))
        << "the failure to keep a record is told at once";

    const QString saved = m_dir.filePath(QStringLiteral("unkept.json"));
    // Both the file to choose and the button to press must be set before exitWindow, which raises
    // the question. The file lies in m_dir, outside the read-only place.
    m_dialogs->answer = saved;
    setAnswer(GetParam().answer);
    exitWindow();
    const std::optional<PromptService::Prompt> question = exitQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, QStringLiteral("Warning"));
    EXPECT_TRUE(question->text.contains(QDir::toNativeSeparators(records))) << question->text.toStdString();
    EXPECT_TRUE(question->text.contains(QStringLiteral("\"verrolink-cli records import FILE\""))) << question->text.toStdString();
    const bool discarded = GetParam().answer == PromptService::Answer::Discard;
    // Discard needs no file name, so no file dialog may appear; Save must ask exactly once.
    EXPECT_EQ(m_dialogs->asked.size(), discarded ? 0 : 1);
    resetWindow();
    if (discarded) {
        EXPECT_FALSE(QFile::exists(saved));
        return;
    }
    const QList<ActionRecord> kept = RecordImport::readFile(saved);
    ASSERT_GE(kept.size(), 2) << "both detections";
    for (const ActionRecord &record : kept) {
        EXPECT_EQ(record.sensor.SensorId, QStringLiteral("123456"));
        EXPECT_EQ(ActionRecord::outcomeName(record.outcome), QStringLiteral("done"));
    }

    // Loaded later into records that can be written, as the question says.
    QProcess cli;
    // The inherited environment still names the read-only records, so the variable is replaced for
    // the child process alone.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString target = m_dir.filePath(QStringLiteral("later.sqlite"));
    environment.insert(QStringLiteral("VERROLINK_RECORDS"), QStringLiteral("sqlite:") + target);
    cli.setProcessEnvironment(environment);
    cli.start(SimProcess::binaryDir() + QStringLiteral("/src/cli/verrolink-cli"),
              {QStringLiteral("records"), QStringLiteral("import"), saved});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // Compared as whole lists: the import may neither drop, add nor alter a record.
    EXPECT_EQ(RecordQuery::read(RecordsUrl::sqlite(target), {}), kept);
}

INSTANTIATE_TEST_SUITE_P(Answers, RecordsUnkeptAtExit,
                         ::testing::Values(ExitCase{"Save", PromptService::Answer::Save},
                                           ExitCase{"Discard", PromptService::Answer::Discard}),
                         [](const ::testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

} // namespace
