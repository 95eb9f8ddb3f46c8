// SPDX-License-Identifier: GPL-3.0-or-later
#include "VoltsEntry.h"
#include "VoltsText.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the text form of a voltage, one digit, a point and two digits, first in the VoltsText
// functions and then in the masked VoltsEntry field. The table pairs each text with the value
// parse() must return, or with no value where the text must be refused. The entry tests send keys
// or set text, then compare what the field holds and shows with what volts() returns. A field with
// an unfilled position must give no value, never a shortened number.
struct ParseCase {
    const char *label;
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
    // Has to be an ASSERT: once both sides agree on whether there is a value, the dereference of
    // c.volts below is valid.
    ASSERT_EQ(volts.has_value(), c.volts.has_value()) << c.text;
    if (volts) {
        EXPECT_DOUBLE_EQ(*volts, *c.volts) << c.text;
    }
}

// The refused texts include some of the right length, such as "4.2_" and " 4.2", so counting four
// characters is not enough; each position has to be checked.
INSTANTIATE_TEST_SUITE_P(Texts, VoltsTextParse,
                         ::testing::Values(ParseCase{"Complete", "4.20", 4.2}, ParseCase{"Zero", "0.00", 0.0},
                                           ParseCase{"Largest", "9.99", 9.99}, ParseCase{"Half", "2.50", 2.5},
                                           // As the masked entry shows unfilled positions.
                                           ParseCase{"LastDigitUnfilled", "4.2_", std::nullopt},
                                           ParseCase{"MiddleDigitUnfilled", "4._5", std::nullopt},
                                           ParseCase{"AllUnfilled", "_.__", std::nullopt},
                                           // As text() reports them, the gaps closed up.
                                           ParseCase{"OneDecimal", "4.2", std::nullopt},
                                           ParseCase{"PointOnly", ".", std::nullopt},
                                           ParseCase{"Empty", "", std::nullopt},
                                           ParseCase{"NoUnits", ".20", std::nullopt},
                                           ParseCase{"WholeNumber", "3", std::nullopt},
                                           ParseCase{"CommaForPoint", "4,20", std::nullopt},
                                           ParseCase{"Letters", "a.bc", std::nullopt},
                                           ParseCase{"Sign", "-.50", std::nullopt},
                                           ParseCase{"ThreeDecimals", "4.200", std::nullopt},
                                           ParseCase{"LeadingBlank", " 4.2", std::nullopt}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(VoltsText, FormatsTwoDecimalsWithAPoint)
{
    EXPECT_EQ(VoltsText::format(4.2), QStringLiteral("4.20"));
    // The product is about 4.2000000005, so this checks rounding to two decimals and not just
    // padding with a zero.
    EXPECT_EQ(VoltsText::format(1023 * 0.004105571848), QStringLiteral("4.20"));
    EXPECT_EQ(VoltsText::format(0.0), QStringLiteral("0.00"));
}

TEST(VoltsEntry, TypedDigitsFillTheMask)
{
    VoltsEntry entry;
    // Only digits are typed; the point comes from the mask.
    QTest::keyClicks(&entry, QStringLiteral("420"));
    EXPECT_EQ(entry.text(), QStringLiteral("4.20"));
    ASSERT_TRUE(entry.volts().has_value());
    EXPECT_DOUBLE_EQ(*entry.volts(), 4.2);
}

TEST(VoltsEntry, LettersAreRefused)
{
    VoltsEntry entry;
    // A refused letter uses up no position, so the 2 and the 5 still land in the decimals.
    QTest::keyClicks(&entry, QStringLiteral("4x2y5"));
    EXPECT_EQ(entry.text(), QStringLiteral("4.25"));
}

TEST(VoltsEntry, IncompleteOrEmptiedEntriesDoNotParse)
{
    const char *partial[] = {"4", "42", ""};
    for (const char *typed : partial) {
        // A new entry for each text, so no digits from the row before fill the gaps.
        VoltsEntry entry;
        QTest::keyClicks(&entry, QLatin1String(typed));
        EXPECT_FALSE(entry.volts().has_value()) << typed;
    }

    VoltsEntry entry;
    entry.setText(QStringLiteral("3.30"));
    ASSERT_TRUE(entry.volts().has_value());
    entry.clear();
    EXPECT_FALSE(entry.volts().has_value());
    // displayText() shows the mask's blanks, which text() leaves out.
    EXPECT_EQ(entry.displayText(), QStringLiteral("_.__"));
}

TEST(VoltsEntry, AHoleInTheMiddleDoesNotParse)
{
    VoltsEntry entry;
    entry.setText(QStringLiteral("4.25"));
    // Position 2 is just after the point, so Delete blanks the 2. The 5 keeps its place instead of
    // moving up; text() would close the gap and give "4.5", which is not a complete value either.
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
    // The target still holds 1.05 from the first copy. The shorter text must clear its last digit,
    // or the entry would go on reading as a complete 1.05.
    manual.setText(QStringLiteral("1.0"));
    autoSetup.setText(manual.text());
    EXPECT_FALSE(autoSetup.volts().has_value()) << "an incomplete text stays incomplete";
}

} // namespace
