// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputLimitRow.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds one output limit row on a bare page and checks its widgets, their names and the switch
// from volts to percent entry. SetUp runs before each test and builds the row with the caption
// placement given as the test parameter, so both tests run once per placement. The page owns the
// widgets, and the row gives the tests access to them.
class OutputLimitRowTest : public ::testing::TestWithParam<OutputLimitRow::Caption>
{
protected:
    void SetUp() override
    {
        // The layout gets the page as its parent, so it is deleted along with it.
        row = OutputLimitRow::build(&page, new QGridLayout(&page), 0, 0, GetParam(),
                                    {QStringLiteral("LaAnTop"), QStringLiteral("EdTopOutputLimit"),
                                     QStringLiteral("LaPwmTop"), QStringLiteral("EdPwmTop"),
                                     QStringLiteral("UdPwmTop"), QStringLiteral("BtnSetTopLimit")},
                                    QStringLiteral("Top Output Limit (Volts)"), QStringLiteral("Top Output Limit (%)"));
    }

    QWidget page;
    OutputLimitRow row;
};

TEST_P(OutputLimitRowTest, NamesCaptionsAndBounds)
{
    // Finding the widgets by object name proves that each name in the list reached the right
    // widget.
    EXPECT_EQ(page.findChild<VoltsEntry *>(QStringLiteral("EdTopOutputLimit")), row.voltsEntry);
    EXPECT_EQ(page.findChild<QLineEdit *>(QStringLiteral("EdPwmTop")), row.percentEntry);
    EXPECT_EQ(page.findChild<UpDown *>(QStringLiteral("UdPwmTop")), row.percentUpDown);
    EXPECT_EQ(row.voltsLabel->text(), QStringLiteral("Top Output Limit (Volts)"));
    EXPECT_EQ(row.percentLabel->text(), QStringLiteral("Top Output Limit (%)"));
    EXPECT_EQ(row.setButton->objectName(), QStringLiteral("BtnSetTopLimit"));
    EXPECT_EQ(row.setButton->text(), QStringLiteral("Set"));
    EXPECT_EQ(row.percentUpDown->min(), 0);
    EXPECT_EQ(row.percentUpDown->max(), 100);
    EXPECT_EQ(row.percentUpDown->buddy(), row.percentEntry);
    // Each 9 demands a digit, and a position not yet filled shows as an underscore.
    EXPECT_EQ(row.voltsEntry->inputMask(), QStringLiteral("9.99;_"));
}

TEST_P(OutputLimitRowTest, VoltsShowFirstAndPercentTakesTheSamePlace)
{
    page.show();
    // isVisible() is true for a child once its window is shown, and the positions read below need
    // a finished layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(row.voltsEntry->isVisible());
    EXPECT_TRUE(row.voltsLabel->isVisible());
    EXPECT_FALSE(row.percentEntry->isVisible());
    EXPECT_FALSE(row.percentUpDown->isVisible());
    EXPECT_FALSE(row.percentLabel->isVisible());
    // Taken before the switch, as the reference for the comparisons below.
    const QRect voltsPlace = row.voltsEntry->geometry();
    const QRect buttonPlace = row.setButton->geometry();

    row.showPercent(true);
    // Lets the pending layout update run; without it the old positions could be read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(row.voltsEntry->isVisible());
    EXPECT_FALSE(row.voltsLabel->isVisible());
    EXPECT_TRUE(row.percentEntry->isVisible());
    EXPECT_TRUE(row.percentUpDown->isVisible());
    EXPECT_TRUE(row.percentLabel->isVisible());
    // Corners are compared, not sizes, so the percent entry may differ in width.
    EXPECT_EQ(row.percentEntry->geometry().topLeft(), voltsPlace.topLeft());
    EXPECT_EQ(row.setButton->geometry(), buttonPlace) << "the Set button does not move";
}

INSTANTIATE_TEST_SUITE_P(Captions, OutputLimitRowTest,
                         ::testing::Values(OutputLimitRow::Caption::Above, OutputLimitRow::Caption::Beside),
                         [](const auto &info) {
                             return std::string(info.param == OutputLimitRow::Caption::Above ? "Above" : "Beside");
                         });

} // namespace
