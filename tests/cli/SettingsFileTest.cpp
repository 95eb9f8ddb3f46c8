// SPDX-License-Identifier: GPL-3.0-or-later
// The console program reads the settings file the application keeps: the
// port map and the records' server are set there, not in a file of their own.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SettingsCase {
    const char *label;
    const char *ini;
    QStringList arguments;
    int status;
    const char *says; ///< on standard output, or on standard error when the status is not 0
};

std::ostream &operator<<(std::ostream &os, const SettingsCase &c)
{
    return os << c.label;
}

class CliSettingsFile : public ::testing::TestWithParam<SettingsCase>
{
};

TEST_P(CliSettingsFile, IsTheApplicationsIniFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/Quarn Technology"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile ini(folder + QStringLiteral("/VerroLink.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(GetParam().ini);
    ini.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.remove(QStringLiteral("VERROLINK_RECORDS"));
    environment.remove(QStringLiteral("VERROLINK_PORTS"));
    QProcess cli;
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(VERROLINK_BINARY_DIR "/src/cli/verrolink-cli"), GetParam().arguments);
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), GetParam().status);
    const QString said = QString::fromUtf8(GetParam().status == 0 ? cli.readAllStandardOutput()
                                                                   : cli.readAllStandardError());
    EXPECT_TRUE(said.contains(QString::fromUtf8(GetParam().says))) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CliSettingsFile,
    ::testing::Values(SettingsCase{"PortMap", "[Ports]\nCOM2=/dev/verrolink-nothing\n", {"ports"}, 0,
                                   "/dev/verrolink-nothing"},
                      SettingsCase{"RecordsServer", "[Records]\nUrl=postgresql://line:s3cret@localhost/production\n",
                                   {"records"}, 2, "Records/Url: a password is not accepted"}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
