// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppSettings.h"
#include "IniFile.h"
#include "SettingsError.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A file in which each key reads well, the baseline for the whole suite. The tests read it as it
// stands or derive a faulty variant through without() and with(), so a case differs from a good
// file in one key and an error can be pinned to that key. The failure table also leans on these
// numbers: a row that fails after CsvCount and ConfigOffset expects 500 and -12 to remain.
const QByteArray Complete = "PrivPword=secret\nCsvCount=500\nConfigOffset=-12\nConfigLen=54\nCalFac=1.25\n";

QByteArray without(const char *key)
{
    QByteArray text;
    // The text ends in a newline, so split() yields an empty last piece; skipping it keeps a blank
    // line out of the result.
    for (const QByteArray &line : Complete.split('\n')) {
        // The '=' is part of the comparison, so a key that is merely the beginning of a longer key
        // does not remove that line as well.
        if (!line.isEmpty() && !line.startsWith(QByteArray(key) + '='))
            text += line + '\n';
    }
    return text;
}

QByteArray with(const char *key, const QByteArray &value)
{
    // The old line is dropped first, so the key occurs once. The new line goes to the end:
    // with("CsvCount", "many") puts CsvCount after CalFac, so the tests also rely on values being
    // found by key, not by position.
    return without(key) + key + '=' + value + '\n';
}

AppSettings settingsOf(const IniFile &file)
{
    // The null second argument means there are no installation settings, just the user's file.
    return AppSettings(file.open(), nullptr);
}

TEST(AppSettings, CompleteSettingsReadInFull)
{
    IniFile file(Complete);
    StartupValues v;
    settingsOf(file).readStartupValues(v);
    EXPECT_EQ(v.PrivPword, QStringLiteral("secret"));
    EXPECT_EQ(v.CsvCount, 500);
    EXPECT_EQ(v.ConfigOffset, -12);
    EXPECT_EQ(v.ConfigLen, 54);
    EXPECT_DOUBLE_EQ(v.CalFac, 1.25);
}

TEST(AppSettings, AbsentPrivPwordIsEmptyText)
{
    IniFile file(without("PrivPword"));
    StartupValues v;
    settingsOf(file).readStartupValues(v);
    EXPECT_TRUE(v.PrivPword.isEmpty());
    EXPECT_EQ(v.ConfigLen, 54);
}

// One faulty file and the state it must leave behind. The two numbers show how far reading got
// before it stopped.
struct BadCase {
    const char *name;
    QByteArray text;
    const char *failingKey;
    /// The values read before the failure keep what they read.
    int csvCount;
    int configOffset;
};

class BadSettings : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSettings, StopReadingAtTheFirstBadValue)
{
    const BadCase &c = GetParam();
    IniFile file(c.text);
    StartupValues v;
    try {
        settingsOf(file).readStartupValues(v);
        // FAIL() returns from the test at once, so the checks after the catch block run only when
        // the error was thrown.
        FAIL() << "no error";
    } catch (const SettingsError &e) {
        // The message must name the key, so that whoever reads it can find the faulty line.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.failingKey))) << e.what();
    }
    // Zero here means not reached or not stored: a value that fails to read must leave its field
    // as StartupValues started it.
    EXPECT_EQ(v.CsvCount, c.csvCount);
    EXPECT_EQ(v.ConfigOffset, c.configOffset);
}

// Rows follow the reading order. ConfigOffset=4294967296 is 2^32 and does not fit 32 bits, so
// CsvCount already holds 500 while ConfigOffset is still 0. In an INI file an unquoted comma makes
// a list, which is why "a,b" is refused as a password; "1,5" is quoted to arrive as one text and
// fail as a number.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSettings,
    ::testing::Values(
        BadCase{"PrivPwordList", with("PrivPword", "a,b"), "PrivPword", 0, 0},
        BadCase{"CsvCountAbsent", without("CsvCount"), "CsvCount", 0, 0},
        BadCase{"CsvCountText", with("CsvCount", "many"), "CsvCount", 0, 0},
        BadCase{"CsvCountFraction", with("CsvCount", "5.5"), "CsvCount", 0, 0},
        BadCase{"ConfigOffsetAbsent", without("ConfigOffset"), "ConfigOffset", 500, 0},
        BadCase{"ConfigOffsetTooBig", with("ConfigOffset", "4294967296"), "ConfigOffset", 500, 0},
        BadCase{"ConfigLenEmpty", with("ConfigLen", ""), "ConfigLen", 500, -12},
        BadCase{"CalFacAbsent", without("CalFac"), "CalFac", 500, -12},
        BadCase{"CalFacComma", with("CalFac", "\"1,5\""), "CalFac", 500, -12},
        BadCase{"CalFacWord", with("CalFac", "abc"), "CalFac", 500, -12},
        BadCase{"CalFacInfinite", with("CalFac", "inf"), "CalFac", 500, -12}),
    [](const auto &info) { return std::string(info.param.name); });

struct IntegerCase {
    QVariant value;
    std::optional<qint32> expected;
};

TEST(AppSettings, IntegerRule)
{
    // Blanks around the number and a sign are accepted; hexadecimal, exponent and fraction forms
    // are not, even when the value is whole, as in 3.0. 2147483647 is the largest qint32 and
    // passes, one more is refused instead of wrapping round.
    const IntegerCase cases[] = {
        {QStringLiteral("3"), 3},
        {QStringLiteral(" 17 "), 17},
        {QStringLiteral("-5"), -5},
        {QStringLiteral("+7"), 7},
        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("2147483648"), std::nullopt},
        {QStringLiteral("0x10"), std::nullopt},
        {QStringLiteral("1e3"), std::nullopt},
        {QStringLiteral("3.0"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QVariant(42), 42},
        {QVariant(), std::nullopt},
        {QVariant(QStringList{QStringLiteral("1"), QStringLiteral("2")}), std::nullopt},
    };
    for (const IntegerCase &c : cases)
        EXPECT_EQ(AppSettings::toInteger(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(AppSettings, DecimalRule)
{
    // The comma is refused both as decimal sign and as thousands separator, so 1,5 cannot turn
    // into 15. 1e999 overflows a double and must give no value rather than infinity.
    const std::pair<QString, std::optional<double>> cases[] = {
        {QStringLiteral("1.0"), 1.0},    {QStringLiteral("0.975"), 0.975}, {QStringLiteral("-2"), -2.0},
        {QStringLiteral(".5"), 0.5},     {QStringLiteral("1e-2"), 0.01},   {QStringLiteral("1,5"), std::nullopt},
        {QStringLiteral("1,000.5"), std::nullopt}, {QStringLiteral("nan"), std::nullopt},
        {QStringLiteral("1e999"), std::nullopt},    {QStringLiteral(""), std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(AppSettings::toDecimal(text), expected) << text.toStdString();
    // A variant that already holds a double is refused, since toDecimal takes text; toInteger
    // differs and accepts QVariant(42).
    EXPECT_EQ(AppSettings::toDecimal(QVariant(1.5)), std::nullopt);
}

TEST(AppSettings, StoredPortIsReadOnlyWhenAnInteger)
{
    // Port 0 is a stored value and must stay distinct from no value, hence the optional.
    const std::pair<QByteArray, std::optional<int>> cases[] = {
        {"Comport=3\n", 3}, {"Comport=0\n", 0}, {"", std::nullopt}, {"Comport=COM3\n", std::nullopt}};
    for (const auto &[text, expected] : cases) {
        IniFile file(text);
        EXPECT_EQ(settingsOf(file).storedPort(), expected) << text.toStdString();
    }
}

TEST(AppSettings, WritePortIsReadBack)
{
    IniFile file("Comport=3\n");
    {
        // The object ends with this block, before the file is read back, so the new port must have
        // reached the file by then.
        AppSettings s(file.open(), nullptr);
        s.writePort(7);
    }
    EXPECT_EQ(file.readValue(QStringLiteral("Comport")), QStringLiteral("7"));
}

TEST(AppSettings, AdvancedWordIsTakenOnlyFromTheInstallation)
{
    // The user's file carries a well-formed entry of its own, so the last check shows that it is
    // ignored and not just absent.
    IniFile user("AdvancedWord=pbkdf2-sha256$1$00$00\n");
    IniFile installation;
    {
        QSettings target(installation.path(), QSettings::IniFormat);
        // The 10 comes back as the second field of the stored text, "pbkdf2-sha256$10$".
        ASSERT_TRUE(AppSettings::writeAdvancedWord(target, QStringLiteral("Sesame"), 10));
        // An empty word is refused and must leave the word stored just before in place, which the
        // checks below then read.
        EXPECT_FALSE(AppSettings::writeAdvancedWord(target, QString(), 10));
    }
    const QString stored = installation.readValue(QString::fromLatin1(AppSettings::AdvancedWordKey));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$10$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("Sesame")));

    AppSettings withInstallation(user.open(), installation.open());
    EXPECT_EQ(withInstallation.advancedWordHash(), stored);
    AppSettings userOnly(user.open(), nullptr);
    EXPECT_TRUE(userOnly.advancedWordHash().isEmpty());
}

} // namespace
