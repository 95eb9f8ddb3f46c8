// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputLimitRules.h"

#include <gtest/gtest.h>

namespace {

using Outcome = LimitCheck::Outcome;

// Sensor-model values of a two-coil sensor, a two-coil sensor with a wide
// output, and a four-coil one.
constexpr OutputModel Verro2Coil{0.004105571848, 4.2, true};
// Separates the two bounds: the top limit may go up to this model's 5.6 V, while dropout on a
// two-coil sensor ends at 4.20 V.
constexpr OutputModel NVerro2Coil{0.000341796875, 5.6, true};
// With the last flag false, dropout is bounded by 4.56 V, the same figure as the model's maximum.
constexpr OutputModel FourCoil{0.00445, 4.56, false};

// Holds for models with a maximum of 4.2 V only; the wide output case spells out its own text
// because the voltage in the message follows the model.
const char *const TopMessage = "Enter a value greater than the bottom output limit and no greater than 4.20V";
const char *const BottomMessage = "Enter a value less than the top output limit.";

struct VoltsCase {
    const char *name;
    LimitRow row;
    const char *text;
    // The opposite limit as shown in its entry: the bottom for a top case, the top for a bottom
    // case. Dropout has no opposite, so those rows leave it empty and still expect a result.
    const char *otherText;
    OutputModel model;
    Outcome outcome;
    qint32 counts;
    // Empty for a valid limit and also for text that does not parse, which is reported by the
    // outcome alone.
    const char *message;
};

class VoltsLimitTest : public ::testing::TestWithParam<VoltsCase> {};

TEST_P(VoltsLimitTest, ValidatesConvertsAndExplains)
{
    const VoltsCase &c = GetParam();
    // Both texts go in as displayed, so the check itself has to notice an unfilled opposite entry.
    const LimitCheck check = OutputLimitRules::checkVolts(c.row, QString::fromLatin1(c.text),
                                                          QString::fromLatin1(c.otherText), c.model);
    EXPECT_EQ(check.outcome, c.outcome);
    // A refused limit has no meaningful count, so the 0 in those rows is not compared.
    if (c.outcome == Outcome::Valid) {
        EXPECT_EQ(check.counts, c.counts);
    }
    EXPECT_EQ(check.message, QString::fromLatin1(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VoltsLimitTest,
    ::testing::Values(
        VoltsCase{"TopAtMaximum", LimitRow::Top, "4.20", "0.50", Verro2Coil, Outcome::Valid, 1023, ""},
        VoltsCase{"TopMidway", LimitRow::Top, "2.50", "0.50", Verro2Coil, Outcome::Valid, 609, ""},
        VoltsCase{"TopAboveMaximum", LimitRow::Top, "4.21", "0.50", Verro2Coil, Outcome::Invalid, 0, TopMessage},
        VoltsCase{"TopFarAboveMaximum", LimitRow::Top, "4.50", "0.50", Verro2Coil, Outcome::Invalid, 0, TopMessage},
        VoltsCase{"TopEqualsBottom", LimitRow::Top, "0.50", "0.50", Verro2Coil, Outcome::Invalid, 0, TopMessage},
        VoltsCase{"TopWideOutputMessage", LimitRow::Top, "5.70", "0.50", NVerro2Coil, Outcome::Invalid, 0,
                  "Enter a value greater than the bottom output limit and no greater than 5.60V"},
        VoltsCase{"TopIncomplete", LimitRow::Top, "4._0", "0.50", Verro2Coil, Outcome::DoesNotParse, 0, ""},
        VoltsCase{"TopEmpty", LimitRow::Top, "", "0.50", Verro2Coil, Outcome::DoesNotParse, 0, ""},
        VoltsCase{"TopWithBottomEmpty", LimitRow::Top, "3.00", "", Verro2Coil, Outcome::DoesNotParse, 0, ""},
        VoltsCase{"BottomBelowTop", LimitRow::Bottom, "0.50", "4.20", Verro2Coil, Outcome::Valid, 122, ""},
        VoltsCase{"BottomZero", LimitRow::Bottom, "0.00", "4.20", Verro2Coil, Outcome::Valid, 0, ""},
        VoltsCase{"BottomEqualsTop", LimitRow::Bottom, "4.20", "4.20", Verro2Coil, Outcome::Invalid, 0,
                  BottomMessage},
        VoltsCase{"BottomAboveTop", LimitRow::Bottom, "3.00", "2.00", Verro2Coil, Outcome::Invalid, 0,
                  BottomMessage},
        VoltsCase{"BottomWithTopEmpty", LimitRow::Bottom, "0.50", "", Verro2Coil, Outcome::DoesNotParse, 0, ""},
        VoltsCase{"DropoutTwoCoilAtBound", LimitRow::Dropout, "4.20", "", Verro2Coil, Outcome::Valid, 1023, ""},
        VoltsCase{"DropoutWideOutputAboveBound", LimitRow::Dropout, "4.30", "", NVerro2Coil, Outcome::Invalid, 0,
                  "Enter a value less than 4.20V"},
        VoltsCase{"DropoutFourCoilAtBound", LimitRow::Dropout, "4.56", "", FourCoil, Outcome::Valid, 1025, ""},
        VoltsCase{"DropoutFourCoilAboveBound", LimitRow::Dropout, "4.57", "", FourCoil, Outcome::Invalid, 0,
                  "Enter a value less than 4.56V"},
        VoltsCase{"DropoutIncomplete", LimitRow::Dropout, "4.", "", Verro2Coil, Outcome::DoesNotParse, 0, ""}),
    [](const ::testing::TestParamInfo<VoltsCase> &info) { return std::string(info.param.name); });

struct PercentCase {
    const char *name;
    LimitRow row;
    // The three positions are passed together, and the row tells which is the one being set and
    // which it is compared with.
    int top;
    int bottom;
    int dropout;
    Outcome outcome;
    qint32 counts;
    const char *message;
};

class PercentLimitTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentLimitTest, ValidatesAndConverts)
{
    const PercentCase &c = GetParam();
    // Takes numbers, not text, so unlike the volts check this table has no case for input that
    // does not parse.
    const LimitCheck check = OutputLimitRules::checkPercent(c.row, c.top, c.bottom, c.dropout);
    EXPECT_EQ(check.outcome, c.outcome);
    if (c.outcome == Outcome::Valid) {
        EXPECT_EQ(check.counts, c.counts);
    }
    EXPECT_EQ(check.message, QString::fromLatin1(c.message));
}

// 50 % gives 512 counts and 100 % gives 1024. Top and bottom must differ, and the message depends
// on the row being set. Dropout is not compared with the others: its zero passes even with the top
// at 10 under a bottom of 50.
INSTANTIATE_TEST_SUITE_P(
    Rows, PercentLimitTest,
    ::testing::Values(
        PercentCase{"TopHalf", LimitRow::Top, 50, 10, 0, Outcome::Valid, 512, ""},
        PercentCase{"TopEqualsBottom", LimitRow::Top, 10, 10, 0, Outcome::Invalid, 0,
                    "Enter a value greater than the bottom output limit."},
        PercentCase{"BottomZero", LimitRow::Bottom, 100, 0, 0, Outcome::Valid, 0, ""},
        PercentCase{"BottomEqualsTop", LimitRow::Bottom, 40, 40, 0, Outcome::Invalid, 0, BottomMessage},
        PercentCase{"DropoutFull", LimitRow::Dropout, 0, 0, 100, Outcome::Valid, 1024, ""},
        PercentCase{"DropoutZero", LimitRow::Dropout, 10, 50, 0, Outcome::Valid, 0, ""}),
    [](const ::testing::TestParamInfo<PercentCase> &info) { return std::string(info.param.name); });

struct LimitExitCase {
    const char *name;
    LimitRow row;
    const char *text;
    // The opposite limit in percent; the dropout rows leave it at 0.
    int otherPosition;
    // The sensor's value in counts, from which the text to put back is worked out when the entry
    // is refused.
    qint32 stored;
    bool valid;
    const char *message;
    // Empty when the entry is accepted, as there is nothing to put back.
    const char *restored;
};

class PercentExitTest : public ::testing::TestWithParam<LimitExitCase> {};

TEST_P(PercentExitTest, RefusesAndRestoresTheStoredPercent)
{
    const LimitExitCase &c = GetParam();
    // This check runs on raw text, so letters and an empty entry have to be handled here. They get
    // the same message as a number out of bounds.
    const PercentExitCheck check =
        OutputLimitRules::checkPercentExit(c.row, QString::fromLatin1(c.text), c.otherPosition, c.stored);
    EXPECT_EQ(check.valid, c.valid);
    EXPECT_EQ(check.message, QString::fromLatin1(c.message));
    EXPECT_EQ(check.restoredText, QString::fromLatin1(c.restored));
}

const char *const DropMessage = "Enter a valid value.";
const char *const TopExitMessage = "Enter a valid value greater than the bottom limit.";
const char *const BottomExitMessage = "Enter a valid value less than the top limit.";

// A refusal restores the stored count as percent: 512 gives "50" and 1023 gives "100". Dropout
// accepts 0 to 100 including both ends. The other two rows are held only against their opposite
// limit, so 150 passes as a top and -5 as a bottom, while 40 against 40 is refused in both.
INSTANTIATE_TEST_SUITE_P(
    Rows, PercentExitTest,
    ::testing::Values(
        LimitExitCase{"DropLetters", LimitRow::Dropout, "abc", 0, 512, false, DropMessage, "50"},
        LimitExitCase{"DropNegative", LimitRow::Dropout, "-3", 0, 512, false, DropMessage, "50"},
        LimitExitCase{"DropAboveHundred", LimitRow::Dropout, "150", 0, 512, false, DropMessage, "50"},
        LimitExitCase{"DropEmpty", LimitRow::Dropout, "", 0, 1023, false, DropMessage, "100"},
        LimitExitCase{"DropZero", LimitRow::Dropout, "0", 0, 512, true, "", ""},
        LimitExitCase{"DropHundred", LimitRow::Dropout, "100", 0, 512, true, "", ""},
        LimitExitCase{"TopEqualsBottom", LimitRow::Top, "40", 40, 1023, false, TopExitMessage, "100"},
        LimitExitCase{"TopEmpty", LimitRow::Top, "", 0, 1023, false, TopExitMessage, "100"},
        LimitExitCase{"TopAboveBottom", LimitRow::Top, "41", 40, 1023, true, "", ""},
        LimitExitCase{"TopHasNoUpperBound", LimitRow::Top, "150", 40, 1023, true, "", ""},
        LimitExitCase{"BottomEmpty", LimitRow::Bottom, "", 100, 0, false, BottomExitMessage, "0"},
        LimitExitCase{"BottomEqualsTop", LimitRow::Bottom, "40", 40, 512, false, BottomExitMessage, "50"},
        LimitExitCase{"BottomBelowTop", LimitRow::Bottom, "39", 40, 512, true, "", ""},
        LimitExitCase{"BottomHasNoLowerBound", LimitRow::Bottom, "-5", 40, 512, true, "", ""}),
    [](const ::testing::TestParamInfo<LimitExitCase> &info) { return std::string(info.param.name); });

} // namespace
