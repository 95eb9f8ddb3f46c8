// SPDX-License-Identifier: GPL-3.0-or-later
#include "VoltsEntry.h"
#include "VoltsText.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char *text;
    std::optional<double> volts;
};

class VoltsTextParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(VoltsTextParse, AcceptsOnlyACompleteDigitPointTwoDigits)
{
    const ParseCase c = GetParam();
    const std::optional<double> volts = VoltsText::parse(QLatin1String(c.text));
    ASSERT_EQ(volts.has_value(), c.volts.has_value()) << c.text;
    if (volts) {
        EXPECT_DOUBLE_EQ(*volts, *c.volts) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, VoltsTextParse,
                         ::testing::Values(ParseCase{"4.20", 4.2}, ParseCase{"0.00", 0.0},
                                           ParseCase{"9.99", 9.99}, ParseCase{"2.50", 2.5},
                                           ParseCase{"4.2", std::nullopt}, ParseCase{".", std::nullopt},
                                           ParseCase{"", std::nullopt}, ParseCase{".20", std::nullopt},
                                           ParseCase{"4,20", std::nullopt}, ParseCase{"a.bc", std::nullopt},
                                           ParseCase{"-.50", std::nullopt}, ParseCase{"4.200", std::nullopt},
                                           ParseCase{" 4.2", std::nullopt}));

TEST(VoltsText, FormatsTwoDecimalsWithAPoint)
{
    EXPECT_EQ(VoltsText::format(4.2), QStringLiteral("4.20"));
    EXPECT_EQ(VoltsText::format(1023 * 0.004105571848), QStringLiteral("4.20"));
    EXPECT_EQ(VoltsText::format(0.0), QStringLiteral("0.00"));
}

TEST(VoltsEntry, TypedDigitsFillTheMask)
{
    VoltsEntry entry;
    QTest::keyClicks(&entry, QStringLiteral("420"));
    EXPECT_EQ(entry.text(), QStringLiteral("4.20"));
    ASSERT_TRUE(entry.volts().has_value());
    EXPECT_DOUBLE_EQ(*entry.volts(), 4.2);
}

TEST(VoltsEntry, LettersAreRefused)
{
    VoltsEntry entry;
    QTest::keyClicks(&entry, QStringLiteral("4x2y5"));
    EXPECT_EQ(entry.text(), QStringLiteral("4.25"));
}

TEST(VoltsEntry, IncompleteOrEmptiedEntriesDoNotParse)
{
    const char *partial[] = {"4", "42", ""};
    for (const char *typed : partial) {
        VoltsEntry entry;
        QTest::keyClicks(&entry, QLatin1String(typed));
        EXPECT_FALSE(entry.volts().has_value()) << typed;
    }

    VoltsEntry entry;
    entry.setText(QStringLiteral("3.30"));
    ASSERT_TRUE(entry.volts().has_value());
    entry.clear();
    EXPECT_FALSE(entry.volts().has_value());
    EXPECT_EQ(entry.displayText(), QStringLiteral("_.__"));
}

TEST(VoltsEntry, AHoleInTheMiddleDoesNotParse)
{
    VoltsEntry entry;
    entry.setText(QStringLiteral("4.25"));
    entry.setCursorPosition(2);
    QTest::keyClick(&entry, Qt::Key_Delete);
    EXPECT_EQ(entry.displayText(), QStringLiteral("4._5"));
    EXPECT_FALSE(entry.volts().has_value());
}

TEST(VoltsEntry, CopyingOneEntryIntoAnotherKeepsTheValue)
{
    VoltsEntry manual;
    VoltsEntry autoSetup;
    manual.setText(QStringLiteral("1.05"));
    autoSetup.setText(manual.text());
    EXPECT_EQ(autoSetup.text(), QStringLiteral("1.05"));
    manual.setText(QStringLiteral("1.0"));
    autoSetup.setText(manual.text());
    EXPECT_FALSE(autoSetup.volts().has_value()) << "an incomplete text stays incomplete";
}

} // namespace
