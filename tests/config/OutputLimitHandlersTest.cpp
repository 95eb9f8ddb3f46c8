// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "SensorSession.h"

#include "UpDown.h"
#include "VoltsEntry.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Checks how output limits typed on the Manual Setup page, or in their twins on Auto Setup, reach
// a simulated sensor. Each test seeds known limits, edits an entry, presses a button, lets the
// exchange settle and then looks at the lines sent and the prompts raised. Values in range are
// written, values out of range are explained in one prompt, and partly filled entries send no
// value and raise no prompt. The closing tests cover the configuration offset, the read-back and a
// port that fails at start-up.
enum class Row { Top, Bottom, Dropout };

struct LimitCase {
    const char *name;
    QByteArray typeCode;
    // Selects the seeded mode byte as well as the entry typed into: percent when true, volts
    // otherwise.
    bool pwm;
    /// Pressed on the Auto Setup page (its twin button) instead of Manual Setup.
    bool fromAutoSetup;
    Row row;
    QString text;
    // The whole exchange after start-up, not just its end; empty when the value is refused.
    QStringList lines;
    // Empty when the value is accepted and no prompt may appear.
    QString message;
};

// Leaves room on both sides so that a new top or bottom can collide with the stored opposite
// limit. In volts mode 800 counts are about 3.28 V, which is why a bottom of 4.00 V is refused; in
// percent mode 100 counts are about 10 %, which is why a top of 5 % is.
void seedLimits(SimConfig &config, bool pwm)
{
    config.modeByte = pwm ? 0x01 : 0x00;
    config.setParam(SimConfig::TopOutputLimit, 800);
    config.setParam(SimConfig::BottomOutputLimit, 100);
    config.setParam(SimConfig::DropoutLevel, 50);
}

/// The window with the three limit rows of both pages at hand.
class LimitRows : public MainWindowFixture
{
protected:
    // With twin set the row comes from Auto Setup, otherwise from Manual Setup; a value other than
    // Top or Bottom yields the dropout row.
    const OutputLimitRow &rowOf(Row r, bool twin)
    {
        if (twin)
            return r == Row::Top ? autoPage().topLimitRow()
                                 : r == Row::Bottom ? autoPage().bottomLimitRow() : autoPage().dropoutRow();
        return r == Row::Top ? manual().topLimitRow()
                             : r == Row::Bottom ? manual().bottomLimitRow() : manual().dropoutRow();
    }
};

class OutputLimitSetter : public LimitRows, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(OutputLimitSetter, WritesOrExplains)
{
    const LimitCase &c = GetParam();
    start(c.typeCode, 0, [&c](SimConfig &config) { seedLimits(config, c.pwm); });
    if (c.fromAutoSetup)
        showPage("TabAutoSet");
    const OutputLimitRow &row = rowOf(c.row, c.fromAutoSetup);
    if (c.pwm)
        row.percentEntry->setText(c.text);
    else
        row.voltsEntry->setText(c.text);
    row.setButton->click();
    settle();

    EXPECT_EQ(sent(), c.lines);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(window().prompts().history().isEmpty()) << promptTexts().join(u'|').toStdString();
    } else {
        // Exactly one prompt, which also makes the index 0 below valid.
        ASSERT_EQ(window().prompts().history().size(), 1);
        EXPECT_EQ(window().prompts().history()[0].text, c.message);
        EXPECT_EQ(window().prompts().history()[0].title, QStringLiteral("Error"));
    }
    // Whichever page was used, and whether the value was written or refused, the buttons of both
    // twins must be usable again.
    EXPECT_TRUE(rowOf(c.row, false).setButton->isEnabled());
    EXPECT_TRUE(rowOf(c.row, true).setButton->isEnabled());
}

const QString TopLimitMessage = QStringLiteral("Enter a value greater than the bottom output limit and no greater than 4.20V");

// Volts scale to counts with 4.20 V as 1023 (03FF): 2.50 V gives 608.9, sent as 609 (0261), and
// 1.00 V gives 243.6, sent as 244 (00F4). Percent scales with 100 % as 1024 (0400). Limits are
// compared as shown, not as counts: 78 % is about 799 counts, below the stored 800, yet it is
// refused because 800 also shows as 78 %.
INSTANTIATE_TEST_SUITE_P(
    Rows, OutputLimitSetter,
    ::testing::Values(
        LimitCase{"TopMaximum", "AAA", false, false, Row::Top, "4.20", {"CalT03FF", "C"}, {}},
        LimitCase{"TopHalfway", "AAA", false, false, Row::Top, "2.50", {"CalT0261", "C"}, {}},
        LimitCase{"TopAboveMaximum", "AAA", false, false, Row::Top, "4.21", {}, TopLimitMessage},
        // The stored bottom limit of 100 counts shows as 0.41 V.
        LimitCase{"TopEqualsBottom", "AAA", false, false, Row::Top, "0.41", {}, TopLimitMessage},
        LimitCase{"BottomAboveTop", "AAA", false, false, Row::Bottom, "4.00", {},
                  "Enter a value less than the top output limit."},
        LimitCase{"DropoutTwoCoilBound", "AAA", false, false, Row::Dropout, "4.20", {"CalD03FF", "C"}, {}},
        LimitCase{"DropoutNVerroAboveBound", "AAB", false, false, Row::Dropout, "4.30", {},
                  "Enter a value less than 4.20V"},
        LimitCase{"DropoutFourCoilAboveBound", "AAC", false, false, Row::Dropout, "4.60", {},
                  "Enter a value less than 4.56V"},
        LimitCase{"PwmTopHalf", "AAA", true, false, Row::Top, "50", {"CalT0200", "C"}, {}},
        LimitCase{"PwmDropoutFull", "AAA", true, false, Row::Dropout, "100", {"CalD0400", "C"}, {}},
        // The stored top limit of 800 counts is 78 %.
        LimitCase{"PwmBottomEqualsTop", "AAA", true, false, Row::Bottom, "78", {},
                  "Enter a value less than the top output limit."},
        LimitCase{"PwmTopBelowBottom", "AAA", true, false, Row::Top, "5", {},
                  "Enter a value greater than the bottom output limit."},
        LimitCase{"AutoSetupVolts", "AAA", false, true, Row::Bottom, "1.00", {"CalB00F4", "C"}, {}},
        LimitCase{"AutoSetupPercent", "AAA", true, true, Row::Top, "50", {"CalT0200", "C"}, {}},
        LimitCase{"AutoSetupAboveMaximum", "AAA", false, true, Row::Top, "4.50", {}, TopLimitMessage}),
    [](const ::testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

TEST_F(MainWindowFixture, InvalidVoltsEmptyBothTwins)
{
    start("AAA", 0, [](SimConfig &config) { seedLimits(config, false); });
    showPage("TabAutoSet");
    autoPage().EdAnTop2()->setText(QStringLiteral("4.50"));
    autoPage().BtnSetTop()->click();
    settle();

    // The refusal clears the twin on the other page too, although only the Auto Setup entry was
    // typed into.
    EXPECT_FALSE(manual().EdTopOutputLimit()->volts());
    EXPECT_FALSE(autoPage().EdAnTop2()->volts());
    EXPECT_EQ(manual().EdTopOutputLimit()->text(), autoPage().EdAnTop2()->text());
}

// An entry left with blank positions, the button pressed on it and the lines still expected.
struct UnfilledCase {
    const char *name;
    QByteArray typeCode;
    bool fromAutoSetup;
    /// The Set button of this row; nothing for the Range Set button, whose
    /// rotary rewrite reads both limits.
    std::optional<Row> row;
    /// The entry as it shows, "_" for an unfilled position.
    const char *shown;
    /// The opposite limit's entry as it shows; nullptr leaves it as read.
    const char *otherShown;
    // Reads only: either the re-read that follows a Set button or nothing at all for the range
    // rewrite.
    QStringList lines;
};

class UnfilledVoltsEntry : public LimitRows, public ::testing::WithParamInterface<UnfilledCase>
{
protected:
    /// Leaves the masked entry as the user would: the digits typed, then
    /// the blanks ("_") deleted where nothing is wanted.
    static void showText(VoltsEntry *entry, const char *shown)
    {
        const QString text = QString::fromLatin1(shown);
        // Zeros stand in for the blanks first, so that each character sits at its own index in the
        // mask. For "4._5" this types 4.05, and the loop then deletes index 2.
        entry->setText(QString(text).replace(QLatin1Char('_'), QLatin1Char('0')));
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('_')) {
                entry->setCursorPosition(int(i));
                // Under an input mask a deletion blanks the position and does not pull later
                // digits left, so the remaining indexes stay valid.
                entry->del();
            }
        }
        // displayText() includes the mask's blanks, which text() leaves out. A failure here
        // returns from this helper only, and the calling test runs on, already marked as failed.
        ASSERT_EQ(entry->displayText(), text);
    }
};

TEST_P(UnfilledVoltsEntry, SendsNoValue)
{
    const UnfilledCase &c = GetParam();
    start(c.typeCode, 0, [](SimConfig &config) { seedLimits(config, false); });
    if (c.fromAutoSetup)
        showPage("TabAutoSet");
    // Range Set cases name no row, so the top entry takes the shown text and the bottom entry the
    // other one.
    const Row shownRow = c.row.value_or(Row::Top);
    showText(rowOf(shownRow, c.fromAutoSetup).voltsEntry, c.shown);
    // The opposite limit is edited on Manual Setup, whichever page the button belongs to.
    if (c.otherShown)
        showText(rowOf(shownRow == Row::Top ? Row::Bottom : Row::Top, false).voltsEntry, c.otherShown);
    if (c.row)
        rowOf(*c.row, c.fromAutoSetup).setButton->click();
    else
        manual().BtnSetRange()->click();
    settle();

    EXPECT_EQ(sent(), c.lines);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_TRUE(window().prompts().history().isEmpty()) << promptTexts().join(u'|').toStdString();
}

// A Set button that finds an unfilled entry still reads the sensor again, without a Cal line
// before it.
const QStringList Reread{"V", "C"};

// A complete entry is not enough: in TopWithBottomUnfilled the top of 2.50 is valid, yet the blank
// in the bottom limit it would be compared with stops the write.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnfilledVoltsEntry,
    ::testing::Values(UnfilledCase{"TopLastDigitMissing", "AAA", false, Row::Top, "4.2_", nullptr, Reread},
                      UnfilledCase{"TopMiddleDigitMissing", "AAA", false, Row::Top, "4._5", nullptr, Reread},
                      UnfilledCase{"TopEmpty", "AAA", false, Row::Top, "_.__", nullptr, Reread},
                      UnfilledCase{"BottomMiddleDigitMissing", "AAA", false, Row::Bottom, "0._5", nullptr, Reread},
                      UnfilledCase{"DropoutMiddleDigitMissing", "AAA", false, Row::Dropout, "1._0", nullptr, Reread},
                      UnfilledCase{"TopWithBottomUnfilled", "AAA", false, Row::Top, "2.50", "0._1", Reread},
                      UnfilledCase{"AutoSetupTwinMiddleDigitMissing", "AAA", true, Row::Top, "4._5", nullptr, Reread},
                      UnfilledCase{"AutoSetupDropoutEmpty", "AAA", true, Row::Dropout, "_.__", nullptr, Reread},
                      UnfilledCase{"RotaryTopMiddleDigitMissing", "AAD", false, Row::Top, "4._5", nullptr, Reread},
                      // The rotary range is written jointly with both limits;
                      // the joint rewrite ends silently: nothing sent, nothing re-read.
                      UnfilledCase{"RotaryRangeWithTopUnfilled", "AAD", false, std::nullopt, "4._5", nullptr, {}},
                      UnfilledCase{"RotaryRangeWithBottomUnfilled", "AAD", false, std::nullopt, "2.50", "0._0", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowFixture, LinearLimitWriteAddsConfigOffsetAndIsReadBack)
{
    start("AAA", 100, [](SimConfig &config) { seedLimits(config, false); });
    manual().EdTopOutputLimit()->setText(QStringLiteral("2.50"));
    // An edit not yet sent shows red on both pages, and the write clears both.
    EXPECT_TRUE(red(manual().EdTopOutputLimit()));
    EXPECT_TRUE(red(autoPage().EdAnTop2()));
    manual().BtnSetTopLimit()->click();
    settle();

    // 609 counts, sent with the offset of 100.
    EXPECT_EQ(writes(), QStringList{"CalT02C5"});
    // The simulated sensor stores the value with the offset, 609 + 100 = 709 (02C5); reading it
    // back takes the offset off again, so the window's configuration holds 609.
    EXPECT_EQ(simConfig().param(SimConfig::TopOutputLimit), 709);
    EXPECT_FALSE(red(manual().EdTopOutputLimit()));
    EXPECT_FALSE(red(autoPage().EdAnTop2()));
    EXPECT_TRUE(await(window().session().detection().InterrogateSensor(true)));
    EXPECT_EQ(config().TopOutputLimit, 609);
    EXPECT_EQ(autoPage().EdAnTop2()->text(), QStringLiteral("2.50"));
}

TEST_F(LimitRows, AVoltsSetAfterAPortErrorAtStartUpReportsTheError)
{
    // The port fails under the first detection: nothing is identified, yet
    // write mode can be entered and a limit set.
    makeWindow();
    createSimulated("AAA");
    // The port has to exist before it can be closed, and must be closed before startUp() so that
    // the first detection fails.
    port().close();
    startUp();
    ASSERT_EQ(window().prompts().history().size(), 1);
    // Drops the start-up error, so that the single prompt expected below can only come from the
    // Set button.
    window().prompts().clearHistory();
    ASSERT_TRUE(item("AllowChanges").isEnabled());
    choose("AllowChanges");

    manual().EdTopOutputLimit()->setText(QStringLiteral("2.50"));
    manual().BtnSetTopLimit()->click();
    settle();

    ASSERT_EQ(window().prompts().history().size(), 1);
    EXPECT_TRUE(promptTexts().first().contains(QLatin1String("not open"))) << promptTexts().first().toStdString();
    EXPECT_TRUE(manual().BtnSetTopLimit()->isEnabled());
}

} // namespace
