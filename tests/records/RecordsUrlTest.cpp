// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordsUrl.h"

#include "RowName.h"

#include <gtest/gtest.h>

namespace {

struct UrlCase {
    const char *name;
    const char *text;
    RecordsUrl::Dialect dialect;
    const char *path;
    const char *user;
    const char *host;
    int port;
    const char *database;
};

class RecordsUrlParse : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(RecordsUrlParse, TakesEveryPartAndShowsItAgain)
{
    const UrlCase &c = GetParam();
    const RecordsUrl url = RecordsUrl::parse(QString::fromUtf8(c.text));
    ASSERT_TRUE(url.isValid()) << url.error.toStdString();
    EXPECT_EQ(url.dialect, c.dialect);
    EXPECT_EQ(url.path, QString::fromUtf8(c.path));
    EXPECT_EQ(url.user, QString::fromUtf8(c.user));
    EXPECT_EQ(url.host, QString::fromUtf8(c.host));
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.database, QString::fromUtf8(c.database));
    // What is shown can be configured again and means the same.
    EXPECT_EQ(RecordsUrl::parse(url.displayText()), url) << url.displayText().toStdString();
}

using D = RecordsUrl::Dialect;
INSTANTIATE_TEST_SUITE_P(
    Urls, RecordsUrlParse,
    ::testing::Values(
        UrlCase{"SqliteAbsolute", "sqlite:/var/lib/verrolink/records.sqlite", D::Sqlite,
                "/var/lib/verrolink/records.sqlite", "", "", 0, ""},
        UrlCase{"SqliteRelativeWithSpace", "  sqlite:line 3/records.sqlite ", D::Sqlite, "line 3/records.sqlite", "",
                "", 0, ""},
        UrlCase{"ServerFull", "postgresql://line@db.quarn.example:5433/production", D::Postgres, "", "line",
                "db.quarn.example", 5433, "production"},
        UrlCase{"ShortScheme", "postgres://line@10.0.0.7/production", D::Postgres, "", "line", "10.0.0.7", 0,
                "production"},
        UrlCase{"SocketDirEncoded", "postgresql://line@%2Frun%2Fpostgresql:5432/production", D::Postgres, "", "line",
                "/run/postgresql", 5432, "production"},
        UrlCase{"SocketDirParameter", "postgresql://line@/production?host=/tmp/pg&port=6000", D::Postgres, "", "line",
                "/tmp/pg", 6000, "production"},
        UrlCase{"AddressInBrackets", "postgresql://line@[::1]:5432/production", D::Postgres, "", "line", "::1", 5432,
                "production"},
        UrlCase{"ServerDefaults", "postgresql:///production", D::Postgres, "", "", "", 0, "production"},
        UrlCase{"EncodedUser", "postgresql://line%40a@host/production", D::Postgres, "", "line@a", "host", 0,
                "production"}),
    [](const ::testing::TestParamInfo<UrlCase> &info) { return std::string(info.param.name); });

struct RefusedCase {
    const char *name;
    const char *text;
    /// A word the error must hold.
    const char *says;
};

class RecordsUrlRefused : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RecordsUrlRefused, SaysWhyAndNeverRepeatsASecret)
{
    const RefusedCase &c = GetParam();
    const RecordsUrl url = RecordsUrl::parse(QString::fromUtf8(c.text));
    ASSERT_FALSE(url.isValid());
    EXPECT_TRUE(url.error.contains(QString::fromUtf8(c.says))) << url.error.toStdString();
    EXPECT_FALSE(url.error.contains(QStringLiteral("s3cret"))) << url.error.toStdString();
    EXPECT_FALSE(url.error.contains(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Urls, RecordsUrlRefused,
    ::testing::Values(RefusedCase{"PasswordInUserInfo", "postgresql://line:s3cret@host:5432/production", "password"},
                      RefusedCase{"EmptyPassword", "postgresql://line:@host/production", "password"},
                      RefusedCase{"PasswordParameter", "postgresql://line@host/production?password=s3cret",
                                  "password"},
                      RefusedCase{"UnknownScheme", "mysql://line:s3cret@host/production", "neither"},
                      RefusedCase{"NoDatabase", "postgresql://line@host:5432", "database"},
                      RefusedCase{"PortNotANumber", "postgresql://line@host:54x2/production", "port"},
                      RefusedCase{"PortTooLarge", "postgresql://line@host:70000/production", "port"},
                      RefusedCase{"UnknownParameter", "postgresql://line@host/production?options=-c", "options"},
                      RefusedCase{"BadSslMode", "postgresql://line@host/production?sslmode=maybe", "sslmode"},
                      RefusedCase{"SqliteWithoutPath", "sqlite:", "sqlite:PATH"}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST(RecordsUrlConfigured, TheEnvironmentOverridesTheSettingWhichOverridesTheDefault)
{
    const RecordsUrl fromEnvironment = RecordsUrl::configured(QStringLiteral("sqlite:/a.sqlite"), QStringLiteral("sqlite:/b.sqlite"));
    EXPECT_EQ(fromEnvironment.path, QStringLiteral("/a.sqlite"));
    const RecordsUrl fromSetting = RecordsUrl::configured(QString(), QStringLiteral("sqlite:/b.sqlite"));
    EXPECT_EQ(fromSetting.path, QStringLiteral("/b.sqlite"));
    const RecordsUrl byDefault = RecordsUrl::configured(QString(), QString());
    EXPECT_EQ(byDefault.path, RecordsUrl::defaultPath());
    EXPECT_TRUE(byDefault.path.endsWith(QStringLiteral("/records.sqlite")));
}

TEST(RecordsUrlConfigured, AnErrorNamesWhereTheUrlCameFrom)
{
    const RecordsUrl url = RecordsUrl::configured(QString(), QStringLiteral("postgresql://a:s3cret@h/db"));
    ASSERT_FALSE(url.isValid());
    EXPECT_TRUE(url.error.startsWith(QStringLiteral("Records/Url: "))) << url.error.toStdString();
    EXPECT_FALSE(url.error.contains(QStringLiteral("s3cret")));
    const RecordsUrl environment = RecordsUrl::configured(QStringLiteral("nonsense"), QString());
    EXPECT_TRUE(environment.error.startsWith(QStringLiteral("VERROLINK_RECORDS: "))) << environment.error.toStdString();
}

} // namespace
