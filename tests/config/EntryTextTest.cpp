// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks the text conversions behind the numeric entries, calling EntryText directly with no
// window. One table-driven test feeds typed text to the integer parser and compares the whole
// optional, so a refusal has to come back as an empty optional and not as 0. The plain tests then
// pin how volts and percent turn into counts, how ties and negative numbers round, and when an
// entry counts as changed against the stored count. Input and expected results stand side by side,
// and no state is shared between the tests.
struct IntegerCase {
    const char *label;
    const char *text;
    std::optional<qint32> expected;
};

class DecimalIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(DecimalIntegerTest, ParsesOnlyDecimalIntegers)
{
    // Comparing optionals checks both facts at once: whether the text was accepted, and the number
    // if it was. The streamed text names the failing input in the report.
    EXPECT_EQ(EntryText::parseDecimalInteger(QString::fromLatin1(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

// The two cases around 2147483647 pin the edge of qint32: one more is refused instead of wrapping
// to a negative number. Blanks are tolerated around the digits but not between them, so " 42 "
// gives 42 while "1 0" gives nothing. The lambda uses the label because a test name may hold only
// letters, digits and underscores, which inputs such as "-10" or "1.5" would break.
INSTANTIATE_TEST_SUITE_P(
    Entries, DecimalIntegerTest,
    ::testing::Values(IntegerCase{"Zero", "0", 0}, IntegerCase{"Negative", "-10", -10},
                      IntegerCase{"PlusSign", "+7", 7}, IntegerCase{"BlanksAround", " 42 ", 42},
                      IntegerCase{"Plain", "8191", 8191}, IntegerCase{"Largest", "2147483647", 2147483647},
                      IntegerCase{"BeyondLargest", "2147483648", std::nullopt},
                      IntegerCase{"Empty", "", std::nullopt}, IntegerCase{"SignOnly", "-", std::nullopt},
                      IntegerCase{"Letters", "abc", std::nullopt}, IntegerCase{"TrailingLetter", "12a", std::nullopt},
                      IntegerCase{"Fraction", "1.5", std::nullopt}, IntegerCase{"HexPrefix", "0x10", std::nullopt},
                      IntegerCase{"ThousandsSeparator", "1,000", std::nullopt},
                      IntegerCase{"BlankInside", "1 0", std::nullopt}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(EntryTextConversion, VoltsAndPercentBecomeNearestCounts)
{
    const double verro2CoilVoltsPerCount = 0.004105571848;
    // 4.20 / 0.004105571848 is about 1023.0. The next line divides 2.50 to about 608.93, which
    // gives 609 only because the result is rounded and not cut off.
    EXPECT_EQ(EntryText::voltsToCounts(4.20, verro2CoilVoltsPerCount), 1023);
    EXPECT_EQ(EntryText::voltsToCounts(2.50, verro2CoilVoltsPerCount), 609);
    EXPECT_EQ(EntryText::voltsToCounts(0.0, verro2CoilVoltsPerCount), 0);
    EXPECT_EQ(EntryText::percentToCounts(50), 512);
    // Percent is scaled by 1024, so a full 100 % is one count more than the 1023 that 4.20 V
    // gives.
    EXPECT_EQ(EntryText::percentToCounts(100), 1024);
    EXPECT_EQ(EntryText::percentToCounts(0), 0);
    // 1023 counts are 99.9 % of 1024 and show as 100, so the text is rounded and does not lead
    // back to the same count.
    EXPECT_EQ(EntryText::percentText(1023), QStringLiteral("100"));
    EXPECT_EQ(EntryText::percentText(512), QStringLiteral("50"));
}

TEST(EntryTextConversion, NearestTruncatesTowardZero)
{
    EXPECT_EQ(EntryText::nearest(2.5), 3);
    EXPECT_EQ(EntryText::nearest(2.49), 2);
    // The negative case tells this rounding from the usual kind: -100.3 + 0.5 is -99.8, and
    // dropping the fraction leaves -99, where rounding to the nearest integer would give -100.
    EXPECT_EQ(EntryText::nearest(-100.3), -99);
}

TEST(ChangeMarking, ComparesWithTheStoredValueAsShown)
{
    EXPECT_FALSE(EntryText::differsFromInteger(QStringLiteral("-10"), -10));
    // The comparison is made on the text and not on the parsed number: the trailing blank marks
    // the entry as changed although the parser would still read -10.
    EXPECT_TRUE(EntryText::differsFromInteger(QStringLiteral("-10 "), -10));
    // A rotary sensor shown in degrees holds counts, so a typed angle differs.
    EXPECT_TRUE(EntryText::differsFromInteger(QStringLiteral("90"), 4096));

    // 1023 counts show as "4.20", with two decimals. The next line's "4.2" is the same voltage but
    // not the same text, so it counts as changed.
    EXPECT_FALSE(EntryText::differsFromVolts(QStringLiteral("4.20"), 1023, 0.004105571848));
    EXPECT_TRUE(EntryText::differsFromVolts(QStringLiteral("4.2"), 1023, 0.004105571848));
    EXPECT_FALSE(EntryText::differsFromPercent(QStringLiteral("100"), 1023));
    EXPECT_TRUE(EntryText::differsFromPercent(QStringLiteral("40"), 512));
}

} // namespace
