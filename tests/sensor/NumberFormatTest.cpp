// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace NumberFormat;

namespace {

// A locale with "," for decimals and "." for thousands must not leak into
// any text.
class NumberFormatInGermanLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default locale is process-wide, so it is saved before the change and put back in
        // TearDown; otherwise later tests in the same run would inherit German formatting.
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

TEST_F(NumberFormatInGermanLocale, FixedUsesAPointAndNeverShowsMinusZero)
{
    EXPECT_EQ(formatFixed(4.2, 2), QStringLiteral("4.20"));
    EXPECT_EQ(formatFixed(1234.5678, 3), QStringLiteral("1234.568"));
    // The value rounds to zero at two decimals, and the sign has to go with it.
    EXPECT_EQ(formatFixed(-0.001, 2), QStringLiteral("0.00"));
    EXPECT_EQ(formatFixed(-1.5, 1), QStringLiteral("-1.5"));
    EXPECT_EQ(formatFixed(7.6, 0), QStringLiteral("8"));
}

TEST_F(NumberFormatInGermanLocale, GroupedSeparatesThousandsWithCommas)
{
    EXPECT_EQ(formatGrouped(1234567.891, 2), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(formatGrouped(-1234, 0), QStringLiteral("-1,234"));
    EXPECT_EQ(formatGrouped(999, 1), QStringLiteral("999.0"));
    // Six digits are the case where a separator could wrongly land between the minus sign and the
    // first digit.
    EXPECT_EQ(formatGrouped(-123456, 0), QStringLiteral("-123,456"));
}

TEST_F(NumberFormatInGermanLocale, VoltsHaveTwoDecimalsAndAtMostFourSignificantDigits)
{
    const struct {
        double in;
        const char *out;
    } cases[] = {
        {4.2, "4.20"},
        {0.0, "0.00"},
        {2.10205278, "2.10"},
        {12.3456, "12.35"},
        {123.456, "123.50"},
        {1234.56, "1235.00"},
        {-4.2, "-4.20"},
        {17634000.0, "1.763E+07"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatVolts(c.in), QLatin1String(c.out)) << c.in;
}

// Zero takes the plural, and the number is not grouped: 12000 stays without a comma, unlike the
// output of formatGrouped.
TEST_F(NumberFormatInGermanLocale, CountedTakesTheSingularForOneAlone)
{
    EXPECT_EQ(NumberFormat::counted(1, u"record", u"records"), QStringLiteral("1 record"));
    EXPECT_EQ(NumberFormat::counted(0, u"record", u"records"), QStringLiteral("0 records"));
    EXPECT_EQ(NumberFormat::counted(2, u"record waiting", u"records waiting"), QStringLiteral("2 records waiting"));
    EXPECT_EQ(NumberFormat::counted(12000, u"reading", u"readings"), QStringLiteral("12000 readings"));
}

// The divisor is 1024, not 1023: 5 counts are 0.49% and give 0, 6 counts are 0.59% and give 1.
// Count -1 reads as 4294967295, and that × 100 / 1024 rounds to 419430400.
TEST(NumberFormat, PercentOfCountRoundsToTheNearestWhole)
{
    const struct {
        qint32 count;
        int percent;
    } cases[] = {
        {0, 0}, {512, 50}, {1023, 100}, {1024, 100}, {5, 0}, {6, 1}, {102, 10},
        // Below zero the count reads unsigned: meaningless but not negative.
        {-1, 419430400},
    };
    for (const auto &c : cases)
        EXPECT_EQ(percentOfCount(c.count), c.percent) << c.count;
}

// The second argument is volts per count: 512 × 0.004105571848 is 2.10205, shown as 2.10.
TEST(NumberFormat, VoltsOfCountScalesByTheModel)
{
    EXPECT_EQ(voltsOfCount(512, 0.004105571848), QStringLiteral("2.10"));
    EXPECT_EQ(voltsOfCount(1023, 0.004105571848), QStringLiteral("4.20"));
    EXPECT_EQ(voltsOfCount(16384, 0.000341796875), QStringLiteral("5.60"));
}

} // namespace
