// SPDX-License-Identifier: GPL-3.0-or-later
// Save Configuration and Load Configuration in the main window, on the
// in-process simulated sensor, with the file dialog answered by the test.
#include "ConfigFile.h"
#include "ConfigurationFiles.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "WriteTargets.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// Drives the two menu items through a real window and checks three results: the commands the
// simulated sensor received, the prompts shown and the files left on disk. File dialogs are
// replaced by a function that returns a preset path and records the suggestion it was given. The
// files live in a temporary directory owned by the fixture. A test calls start before changedFile,
// which copies the identity the window has detected, and answerFileDialogs before it chooses a
// menu item.
class ConfigurationFilesWindow : public MainWindowFixture
{
protected:
    using Dialog = ConfigurationFiles::FileDialog;

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its directory.
        ASSERT_TRUE(m_dir.isValid());
    }

    /// Every file dialog answers with path ("" cancels) and is recorded.
    void answerFileDialogs(const QString &path)
    {
        // The path is captured by value because the function runs long after this call returns. A
        // later call replaces the answer, while m_dialogs keeps growing.
        window().configurationFiles().setFileChooser([this, path](Dialog dialog, const QString &suggestion) {
            m_dialogs << (dialog == Dialog::Save ? QStringLiteral("Save ") : QStringLiteral("Load ")) + suggestion;
            return path;
        });
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    /// The sensor's configuration saved, then changed at 1-based positions:
    /// the file of a differently set sensor of the same type.
    QString changedFile(const QList<std::pair<int, QString>> &replacements)
    {
        SensorState state;
        // Taking the detected identity makes the file match the connected sensor's type; a test
        // for a mismatch has to change it afterwards.
        state.Identity = window().state().Identity;
        state.CurrentSensor = makeSensor(SensorModel::Verro2Coil);
        state.ConfigText = QString::fromLatin1(simConfig().toLine());
        ConfigFile file = ConfigFile::fromSensor(state, QDateTime::currentDateTimeUtc());
        // The replacement is as long as what it covers, so the values behind it keep their places.
        // For example, {11, "04B0"} overwrites the characters at indexes 10 to 13, and hexadecimal
        // 04B0 is 1200.
        for (const auto &[position, digits] : replacements)
            file.configText.replace(position - 1, digits.size(), digits);
        // The name is fixed, so a second call in the same test overwrites the first file.
        const QString changed = path("changed.vlcfg");
        file.save(changed);
        return changed;
    }

    QTemporaryDir m_dir;
    QStringList m_dialogs;
};

TEST_F(ConfigurationFilesWindow, SaveKeepsTheSensorAsItIsNow)
{
    start("AAA");
    simConfig().setParam(SimConfig::Range, 1200); // changed behind the window's back
    answerFileDialogs(path("a.vlcfg"));
    choose("SaveConfiguration1");
    EXPECT_EQ(m_dialogs, QStringList({"Save AAA-200101.vlcfg"}));
    // The save reads the sensor again, which is how the 1200 set above gets into the file although
    // the window had read the earlier value.
    EXPECT_EQ(sent(), QStringList({"V", "C"}));
    const ConfigFile file = ConfigFile::load(path("a.vlcfg"));
    EXPECT_EQ(file.configText, QString::fromLatin1(simConfig().toLine()));
    EXPECT_EQ(file.identity.TypeName, QStringLiteral("60mm Verro sensor"));
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();
}

TEST_F(ConfigurationFilesWindow, ASaveOntoAFullDiskSaysSoAndKeepsTheOldFile)
{
    const WriteTargets::FullFileSystem fs;
    // The test needs a file system it can fill; where none can be had it is skipped, not failed.
    if (!fs.unavailable().empty())
        GTEST_SKIP() << fs.unavailable();
    const QString target = fs.path(QStringLiteral("a.vlcfg"));
    const QByteArray old = "VerroLinkConfiguration = 1\n";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    // Filled only after the old file is written, since that write needs the space itself.
    ASSERT_TRUE(fs.fill());
    start("AAA");
    answerFileDialogs(target);

    choose("SaveConfiguration1");

    EXPECT_EQ(titledPrompts(),
              QStringList{QStringLiteral("Error: The configuration was not saved: cannot write %1: No space left on "
                                         "device.")
                              .arg(target)});
    fs.unfill();
    EXPECT_EQ(fileBytes(target), old);
    // The target is the only entry, so the failed save left no partial or temporary file beside
    // it.
    EXPECT_EQ(fs.entries(), QStringList{QStringLiteral("a.vlcfg")});
}

TEST_F(ConfigurationFilesWindow, CancelledSaveSendsAndWritesNothing)
{
    start("AAA");
    answerFileDialogs(QString());
    choose("SaveConfiguration1");
    // The dialog comes before the sensor is read, so cancelling costs no exchange.
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(ConfigurationFilesWindow, LoadIsOfferedInWriteModeOnly)
{
    makeWindow();
    // No sensor has been created yet: loading depends on write mode, while saving is offered even
    // now.
    EXPECT_FALSE(item("LoadConfiguration1").isEnabled());
    EXPECT_TRUE(item("SaveConfiguration1").isEnabled());
    createSimulated("AAA");
    window().show();
    startUp();
    EXPECT_FALSE(item("LoadConfiguration1").isEnabled());
    choose("AllowChanges");
    EXPECT_TRUE(item("LoadConfiguration1").isEnabled());
    // The same item switches write mode off again, and loading goes with it.
    choose("AllowChanges");
    EXPECT_FALSE(item("LoadConfiguration1").isEnabled());
}

TEST_F(ConfigurationFilesWindow, FileMenuOrder)
{
    makeWindow();
    QStringList captions;
    for (QAction *action : control<QMenu>("File1")->actions())
        captions << action->text();
    // The empty caption is the separator before Exit.
    EXPECT_EQ(captions, QStringList({"&Save Configuration...", "&Load Configuration...", "Sensor &History...",
                                     "&Record Readings...", "", "E&xit"}));
}

TEST_F(ConfigurationFilesWindow, LoadAsksThenWritesOnlyTheDifferencesAndEveryPageShowsThem)
{
    start("AAA");
    // Hexadecimal 04B0 is 1200 and 0050 is 80. The other values equal the sensor's, so exactly two
    // writes are expected, in the order of their positions.
    const QString file = changedFile({{11, QStringLiteral("04B0")}, {36, QStringLiteral("0050")}});
    answerFileDialogs(file);
    choose("LoadConfiguration1");
    EXPECT_EQ(writes(), QStringList({"CalR04B0", "CalA0050"}));
    EXPECT_EQ(titledPrompts(),
              QStringList({"Warning: Write these values of changed.vlcfg into the sensor?\n\n"
                           "Range: sensor 1000, file 1200\nActivatorResponse: sensor 64, file 80",
                           "Information: The sensor now matches changed.vlcfg."}));
    // The pages must show the new values without a further action by the user.
    EXPECT_EQ(entry("EdRange")->text(), QStringLiteral("1200"));
    EXPECT_EQ(entry("EdActivatorResponse")->text(), QStringLiteral("80"));
    EXPECT_EQ(config().Range, 1200);
    // Read back with the identity query, as after any write.
    EXPECT_EQ(sent().mid(sent().size() - 2), QStringList({"V", "C"}));
}

TEST_F(ConfigurationFilesWindow, CancelSendsNothing)
{
    start("AAA");
    const QString file = changedFile({{11, QStringLiteral("04B0")}});
    // Cancel in the file dialog: nothing at all goes to the sensor.
    answerFileDialogs(QString());
    choose("LoadConfiguration1");
    EXPECT_TRUE(sent().isEmpty());
    // Cancel in the warning: the sensor was read to show the differences,
    // and nothing was written.
    answerFileDialogs(file);
    setAnswer(PromptService::Answer::Cancel);
    choose("LoadConfiguration1");
    // This pair comes from the second attempt alone, because the first one sent nothing.
    EXPECT_EQ(sent(), QStringList({"V", "C"}));
    EXPECT_EQ(titledPrompts().size(), 1);
    EXPECT_EQ(simConfig().param(SimConfig::Range), 1000);
}

TEST_F(ConfigurationFilesWindow, FileOfAnotherTypeIsRefused)
{
    start("AAA");
    // The file also differs in Range, so there is something to write and only the type keeps it
    // from being written.
    ConfigFile other = ConfigFile::load(changedFile({{11, QStringLiteral("04B0")}}));
    other.identity.TypeCode = QStringLiteral("AAC");
    other.identity.TypeName = QStringLiteral("50mm Verro sensor");
    other.save(path("other.vlcfg"));
    answerFileDialogs(path("other.vlcfg"));
    choose("LoadConfiguration1");
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(titledPrompts(),
              QStringList({"Error: other.vlcfg holds the configuration of a 50mm Verro sensor (AAC), but the "
                           "connected sensor is a 60mm Verro sensor (AAA). Nothing was written."}));
}

TEST_F(ConfigurationFilesWindow, BrokenFileIsRefusedBeforeAnythingIsSent)
{
    start("AAA");
    QFile broken(path("broken.vlcfg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The header and type code are there, but the rest of the identity and the configuration
    // itself are not.
    broken.write("VerroLinkConfiguration = 1\n[Sensor]\nTypeCode = AAA\n");
    broken.close();
    answerFileDialogs(path("broken.vlcfg"));
    choose("LoadConfiguration1");
    // Stricter than an empty writes(): the file is parsed before the sensor is even queried.
    EXPECT_TRUE(sent().isEmpty());
    // Fatal, because first() below needs an entry. Only the start of the message is compared, so
    // the parser's wording may change.
    ASSERT_EQ(titledPrompts().size(), 1);
    EXPECT_TRUE(titledPrompts().first().startsWith(QStringLiteral("Error: The configuration was not loaded: ")))
        << titledPrompts().first().toStdString();
}

TEST_F(ConfigurationFilesWindow, MatchingSensorIsLeftAlone)
{
    start("AAA");
    // Without replacements the file holds the sensor's own configuration, so there is no
    // difference to confirm and the only prompt is the closing information.
    answerFileDialogs(changedFile({}));
    choose("LoadConfiguration1");
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(titledPrompts(), QStringList({"Information: The sensor already matches changed.vlcfg. Nothing was written."}));
}

} // namespace
