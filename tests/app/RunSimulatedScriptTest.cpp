// SPDX-License-Identifier: GPL-3.0-or-later
// scripts/run-simulated.sh, the demonstration: which simulator options the
// application it starts is given.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace {

// One row of the table at the end. The options go into the script's environment, the stub
// application prints what reached it, and the text before the bar is compared with seen. The label
// also becomes the test name, so it must be unique and hold just letters and digits.
struct ScriptCase {
    const char *label;
    /// VERROLINK_SIM_OPTIONS as the user sets it; nothing when unset.
    std::optional<QByteArray> options;
    /// What the application sees in it.
    QByteArray seen;
};

// GoogleTest prints the parameter through this operator in its messages; without it a row would
// appear as raw bytes.
std::ostream &operator<<(std::ostream &os, const ScriptCase &c)
{
    return os << c.label;
}

// False when the file cannot be opened, when fewer bytes than asked were written (an error gives
// -1), or when the permissions cannot be set. The execute bit is added to the ones the new file
// already has.
bool writeExecutable(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

class RunSimulatedScript : public ::testing::TestWithParam<ScriptCase>
{
};

TEST_P(RunSimulatedScript, SweepsTheActivatorUnlessTheOptionsSayOtherwise)
{
    const ScriptCase &c = GetParam();
    // The script in a tree of its own, with a build that does nothing and an
    // application that prints what it was given.
    QTemporaryDir tree;
    // Neither the copy nor the writes below create directories, so both must exist first.
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("scripts")));
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("build/src/app")));
    // The macro must be a string literal, since it is joined to the path at compile time.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VERROLINK_SOURCE_DIR "/scripts/run-simulated.sh"),
                            tree.filePath(QStringLiteral("scripts/run-simulated.sh"))));
    ASSERT_TRUE(writeExecutable(tree.filePath(QStringLiteral("scripts/build.sh")), "#!/bin/sh\nexit 0\n"));
    // Prints the options, a bar, then the arguments joined by spaces, with no newline, so the
    // output can be compared exactly.
    ASSERT_TRUE(writeExecutable(tree.filePath(QStringLiteral("build/src/app/verrolink")),
                                "#!/bin/sh\nprintf '%s|%s' \"$VERROLINK_SIM_OPTIONS\" \"$*\"\n"));

    // The inherited environment is kept so that the shell finds its tools; the variables that
    // would tie the result to the machine are fixed or removed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    environment.remove(QStringLiteral("BUILD_DIR"));
    environment.remove(QStringLiteral("VERROLINK_SIM_OPTIONS"));
    // Unset and empty are different cases: nullopt leaves the variable out, while an empty array
    // defines it with no text.
    if (c.options)
        environment.insert(QStringLiteral("VERROLINK_SIM_OPTIONS"), QString::fromLatin1(*c.options));
    QProcess script;
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("bash"), {tree.filePath(QStringLiteral("scripts/run-simulated.sh")),
                                          QStringLiteral("--simulate=AAE")});
    // Also false when bash could not be started; the exit code would then mean nothing, so the
    // test stops here.
    ASSERT_TRUE(script.waitForFinished(10000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    EXPECT_EQ(script.readAllStandardOutput(), c.seen + "|--simulate --simulate=AAE");
}

// Options that name a motion or a position arrive unchanged; the others get "--motion sweep" in
// front. "--noise 50 --temperature -10" is thus printed as "--motion sweep --noise 50
// --temperature -10|--simulate --simulate=AAE".
INSTANTIATE_TEST_SUITE_P(
    Options, RunSimulatedScript,
    ::testing::Values(ScriptCase{"UnsetSweeps", std::nullopt, "--motion sweep"},
                      ScriptCase{"EmptySweeps", QByteArray(), "--motion sweep"},
                      ScriptCase{"OtherOptionsKeptWithTheSweep", "--noise 50 --temperature -10",
                                 "--motion sweep --noise 50 --temperature -10"},
                      ScriptCase{"AMotionOfItsOwnWins", "--motion still --noise 50", "--motion still --noise 50"},
                      ScriptCase{"AStillPositionStaysStill", "--position 3000", "--position 3000"}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
