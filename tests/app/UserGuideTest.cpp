// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"
#include "UserGuide.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks how the user guide is found, opened, offered in the Help menu and installed. The lookup
// and opening tests build small folder trees in a scratch directory, with writeFile making the
// page, and compare the result of UserGuide with the path they built. Opening goes through a
// function passed in by the test, so no desktop program starts and the address can be inspected.
// The last test runs a real CMake installation and looks for the guide with the same locate
// function.
void writeFile(const QString &path, const QByteArray &bytes = "<html></html>")
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// --- Where the guide is found ---------------------------------------------

struct GuideLayout {
    const char *name;
    /// The program's folder and the guide's page, under a scratch folder;
    /// no page: nothing installed.
    const char *programFolder;
    // An empty text stands for no page, and the lookup must then return an empty path.
    const char *page;
};

class UserGuideLookup : public ::testing::TestWithParam<GuideLayout> {};

TEST_P(UserGuideLookup, FindsThePageFromTheProgramsFolder)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString program = scratch.filePath(QString::fromLatin1(GetParam().programFolder));
    ASSERT_TRUE(QDir().mkpath(program));
    QString expected;
    // Tests the first character, so the empty text skips both the file and the expectation.
    if (*GetParam().page) {
        // The result is compared as text, so the expected path is brought to its clean form first.
        expected = QDir::cleanPath(scratch.filePath(QString::fromLatin1(GetParam().page)));
        writeFile(expected);
    }
    EXPECT_EQ(UserGuide::locate(program), expected);
}

// In the build tree the guide lies beside the program. Otherwise it is reached through the parent
// folder: from usr/bin to usr/share/verrolink/guide/index.html, and likewise under opt/vl, which
// shows that the prefix is not fixed.
INSTANTIATE_TEST_SUITE_P(Layouts, UserGuideLookup,
                         ::testing::Values(GuideLayout{"build_tree", "src/app", "src/app/guide/index.html"},
                                           GuideLayout{"installed", "usr/bin", "usr/share/verrolink/guide/index.html"},
                                           GuideLayout{"local_prefix", "opt/vl/bin",
                                                       "opt/vl/share/verrolink/guide/index.html"},
                                           GuideLayout{"nothing_installed", "usr/bin", ""}),
                         [](const ::testing::TestParamInfo<GuideLayout> &row) { return std::string(row.param.name); });

// The suite name can be shared with the parameterised tests, because gtest registers those under
// Layouts/UserGuideLookup.
TEST(UserGuideLookup, AFolderWhereThePageShouldBeIsNotAGuide)
{
    QTemporaryDir scratch;
    // mkpath makes index.html itself a folder. A lookup that asked merely whether the path exists
    // would accept it.
    ASSERT_TRUE(QDir().mkpath(scratch.filePath(QStringLiteral("usr/share/verrolink/guide/index.html"))));
    ASSERT_TRUE(QDir().mkpath(scratch.filePath(QStringLiteral("usr/bin"))));
    EXPECT_TRUE(UserGuide::locate(scratch.filePath(QStringLiteral("usr/bin"))).isEmpty());
}

// --- Opening it ------------------------------------------------------------

class UserGuideOpen : public ::testing::Test
{
protected:
    // Prepares the program's folder and the page's path but does not write the page, so a test
    // without writeFile runs with the guide missing.
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        m_program = m_scratch.filePath(QStringLiteral("usr/bin"));
        m_page = QDir::cleanPath(m_scratch.filePath(QStringLiteral("usr/share/verrolink/guide/index.html")));
        ASSERT_TRUE(QDir().mkpath(m_program));
        // Answers a message with Ok, so that awaiting the open call can finish without a user.
        m_prompts.setResponder([](const PromptService::Prompt &) { return PromptService::Answer::Ok; });
    }

    void open(bool opens)
    {
        // Waits for the opening to end. The function passed in takes the desktop's place: it
        // records the address and reports success or failure as the test wishes.
        await(UserGuide::open(m_prompts, m_program, [this, opens](const QUrl &url) {
            m_opened << url;
            return opens;
        }));
    }

    QTemporaryDir m_scratch;
    QString m_program;
    QString m_page;
    SilentPrompts m_prompts;
    // The addresses handed over for opening, in order; empty when the guide was not found.
    QList<QUrl> m_opened;
};

TEST_F(UserGuideOpen, InstalledGuideGoesToTheDesktopWithoutAWord)
{
    writeFile(m_page);
    open(true);
    EXPECT_EQ(m_opened, QList<QUrl>{QUrl::fromLocalFile(m_page)});
    EXPECT_TRUE(m_prompts.history().isEmpty());
}

TEST_F(UserGuideOpen, MissingGuideIsAPlainMessageNamingWhereItBelongs)
{
    open(true);
    // Without a page the opener must not be called at all; the user gets the message instead.
    EXPECT_TRUE(m_opened.isEmpty());
    ASSERT_EQ(m_prompts.history().size(), 1);
    const PromptService::Prompt &prompt = m_prompts.history().constFirst();
    EXPECT_EQ(prompt.title, QStringLiteral("Information"));
    EXPECT_EQ(prompt.buttons, PromptService::Buttons::Ok);
    // The path named is the installed place under share, not the one beside the program where the
    // lookup also searches.
    EXPECT_EQ(prompt.text, UserGuide::missingText(m_page));
    EXPECT_TRUE(prompt.text.contains(QStringLiteral("not installed")));
}

TEST_F(UserGuideOpen, GuideThatNothingOpensIsNamedInAMessage)
{
    writeFile(m_page);
    open(false);
    ASSERT_EQ(m_prompts.history().size(), 1);
    EXPECT_EQ(m_prompts.history().constFirst().text, UserGuide::notOpenedText(m_page));
    // The message shows the path with the platform's own separators, so the expected path is
    // converted too.
    EXPECT_TRUE(m_prompts.history().constFirst().text.contains(QDir::toNativeSeparators(m_page)));
}

// --- The Help menu's item ----------------------------------------------------

class UserGuideWindow : public MainWindowFixture {};

TEST_F(UserGuideWindow, HelpMenuOffersTheGuideOnF1)
{
    makeWindow();
    QMenu *help = control<QMenu>("Help1");
    ASSERT_NE(help, nullptr);
    QStringList captions;
    for (const QAction *action : help->actions())
        captions << action->text();
    // Compares texts and order together; the ampersands mark the access keys.
    EXPECT_EQ(captions, (QStringList{"&Contents", "&User Guide", "&About"}));
    EXPECT_FALSE(item("Contents1").isEnabled());
    EXPECT_TRUE(item("UserGuide1").isEnabled());
    EXPECT_EQ(item("UserGuide1").shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(UserGuideWindow, F1OnTheWindowAsksForTheGuide)
{
    // The test program's folder has no guide beside it nor installed, so the
    // key's effect shows as the missing-guide message.
    const QString program = QCoreApplication::applicationDirPath();
    // A precondition: with a guide in reach, F1 would open it and no message would appear to wait
    // for.
    ASSERT_TRUE(UserGuide::locate(program).isEmpty());
    makeWindow();
    ASSERT_TRUE(create());
    window().show();
    // Qt delivers a window's shortcuts while that window is active, so a key sent earlier could be
    // lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !promptTexts().isEmpty(); }, 5000));
    // The last candidate is the installed place, the one the message names.
    EXPECT_EQ(promptTexts(), QStringList{UserGuide::missingText(UserGuide::candidates(program).constLast())});
}

// --- The installed guide -------------------------------------------------------

/// The local files a page refers to (pictures and links), without anchors.
QStringList localReferences(const QString &html)
{
    // The name may hold no quote, hash or colon. A web address fails at its colon and a bare
    // "#top" at its hash, while "graph.html#zoom" gives "graph.html".
    static const QRegularExpression reference(QStringLiteral(R"((?:src|href)="([^"#:]+)(?:#[^"]*)?")"));
    QStringList files;
    for (const QRegularExpressionMatch &m : reference.globalMatch(html))
        files << m.captured(1);
    return files;
}

TEST(UserGuideInstall, InstallationHoldsTheGuideWithEveryPictureItShows)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of the prefix. If the variable were inherited, the files would
    // land elsewhere and the lookup below would find nothing.
    environment.remove(QStringLiteral("DESTDIR"));
    install.setProcessEnvironment(environment);
    install.start(QStringLiteral(VERROLINK_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(VERROLINK_BINARY_DIR), QStringLiteral("--prefix"),
                   prefix.path(), QStringLiteral("--component"), QStringLiteral("guide")});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QString page = UserGuide::locate(prefix.filePath(QStringLiteral("bin")));
    ASSERT_FALSE(page.isEmpty()) << "no guide found from " << prefix.filePath(QStringLiteral("bin")).toStdString();
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // References in the page are relative to the page's own folder.
    const QDir folder = QFileInfo(page).absoluteDir();

    const QStringList references = localReferences(html);
    for (const QString &reference : references)
        EXPECT_TRUE(QFileInfo(folder.filePath(reference)).isFile()) << reference.toStdString() << " is missing";
    // Every picture shipped is one the guide shows.
    for (const QString &picture : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
        EXPECT_TRUE(references.contains(picture)) << picture.toStdString() << " is not shown";
    // Guards the loop above, which would pass without checking anything if no picture were
    // installed.
    EXPECT_GE(folder.entryList({QStringLiteral("*.png")}, QDir::Files).size(), 6);
    // The page names each page of the window as its tab does.
    for (const char *tab : {"Graph Display", "Auto Setup", "Health Check", "Manual Setup", "Terminal", "Production"})
        EXPECT_TRUE(html.contains(QString::fromLatin1(tab))) << tab;
    EXPECT_TRUE(html.contains(QStringLiteral("verrolink-cli")));
}

} // namespace
