// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "NumberFormat.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Gives the sensor known limits before a test edits them. Against a full scale of 1023 counts, 205
// is 20.04 % and 512 is 50.05 %, which the entries show as 20 and 50. The restored texts in the
// table at the end depend on these counts.
void seedPwm(SimConfig &config)
{
    config.modeByte = 0x01;
    config.setParam(SimConfig::TopOutputLimit, 1023); // 100 %
    config.setParam(SimConfig::BottomOutputLimit, 205); // 20 %
    config.setParam(SimConfig::DropoutLevel, 512); // 50 %
}

// Typing on one page must reach the twin on the other, and both turn red because 40 differs from
// the stored 20.
TEST_F(MainWindowFixture, PercentTwinsHoldTheSameTextAndAreBothMarked)
{
    start("AAA", 0, seedPwm);
    showPage("TabAutoSet");
    autoPage().EdPwmBot2()->setText(QStringLiteral("40"));
    EXPECT_EQ(manual().EdPwmBot()->text(), QStringLiteral("40"));
    EXPECT_TRUE(red(manual().EdPwmBot()));
    EXPECT_TRUE(red(autoPage().EdPwmBot2()));

    // 40 % is 410 counts.
    autoPage().BtnSetBot()->click();
    // The write goes on after the click returns, so the checks wait for it to end.
    settle();
    // 410 is 0x19A, sent as four hex digits. Comparing the whole list also shows that typing alone
    // wrote nothing and that one click writes once.
    EXPECT_EQ(writes(), QStringList{"CalB019A"});
    // The stored value now equals the text, so both marks go.
    EXPECT_FALSE(red(manual().EdPwmBot()));
    EXPECT_FALSE(red(autoPage().EdPwmBot2()));
}

// The text is copied in both directions: first from Manual Setup to its twin, then back after the
// page change.
TEST_F(MainWindowFixture, VoltsTwinsFollowTheActivePage)
{
    start();
    manual().EdTopOutputLimit()->setText(QStringLiteral("3.00"));
    EXPECT_EQ(autoPage().EdAnTop2()->text(), QStringLiteral("3.00"));
    EXPECT_TRUE(red(manual().EdTopOutputLimit()));
    EXPECT_TRUE(red(autoPage().EdAnTop2()));

    // Typing the stored value back paints both normal.
    const QString stored = NumberFormat::voltsOfCount(config().TopOutputLimit, 0.004105571848);
    showPage("TabAutoSet");
    autoPage().EdAnTop2()->setText(stored);
    EXPECT_EQ(manual().EdTopOutputLimit()->text(), stored);
    EXPECT_FALSE(red(manual().EdTopOutputLimit()));
    EXPECT_FALSE(red(autoPage().EdAnTop2()));
}

// A text that differs from the stored range of 1000 is marked, and typing 1000 again clears it.
TEST_F(MainWindowFixture, IntegerEntriesAreMarkedOnlyOnManualSetup)
{
    start();
    manual().EdRange()->setText(QStringLiteral("1234"));
    EXPECT_TRUE(red(manual().EdRange()));
    manual().EdRange()->setText(QStringLiteral("1000"));
    EXPECT_FALSE(red(manual().EdRange()));

    // With another page active, the same kind of edit leaves the entry unmarked.
    showPage("TabSheet6");
    manual().EdShift()->setText(QStringLiteral("55"));
    EXPECT_FALSE(red(manual().EdShift()));
}

// One row of the table: a text typed into a percent entry, and what leaving that entry must do.
struct ExitCase {
    const char *name;
    bool autoTwin;
    LimitRow row;
    QString text;
    /// Empty when the entry passes.
    QString message;
    // Compared only when a message is expected; passing rows leave it empty.
    QString restored;
};

class PercentExit : public MainWindowFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(PercentExit, RestoresTheStoredPercent)
{
    const ExitCase &c = GetParam();
    start("AAA", 0, seedPwm);
    // The entry under test has to be on the active page, so the rows for the Auto Setup twin
    // change page first.
    if (c.autoTwin)
        showPage("TabAutoSet");
    // Any row other than Top or Bottom falls through to dropout.
    const OutputLimitRow &row = c.row == LimitRow::Top ? (c.autoTwin ? autoPage().topLimitRow() : manual().topLimitRow())
        : c.row == LimitRow::Bottom ? (c.autoTwin ? autoPage().bottomLimitRow() : manual().bottomLimitRow())
                                    : (c.autoTwin ? autoPage().dropoutRow() : manual().dropoutRow());
    row.percentEntry->setText(c.text);
    // The event is sent directly, so the test does not depend on the window really holding the
    // focus. sendEvent delivers it at once and takes no ownership, so it can live on the stack.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(row.percentEntry, &leave);
    settle();

    if (c.message.isEmpty()) {
        EXPECT_TRUE(window().prompts().history().isEmpty());
        EXPECT_EQ(row.percentEntry->text(), c.text);
    } else {
        // An assertion rather than an expectation, because the next lines index the first prompt
        // and must not run on an empty history.
        ASSERT_EQ(window().prompts().history().size(), 1);
        EXPECT_EQ(window().prompts().history()[0].text, c.message);
        EXPECT_EQ(window().prompts().history()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(row.percentEntry->text(), c.restored);
    }
    // Holds for accepted and refused texts alike: leaving an entry sends no command, as that is
    // left to the set button.
    EXPECT_TRUE(sent().isEmpty());
}

const QString Valid = QStringLiteral("Enter a valid value.");
const QString AboveBottom = QStringLiteral("Enter a valid value greater than the bottom limit.");
const QString BelowTop = QStringLiteral("Enter a valid value less than the top limit.");

// The rows sit on the edges of the seeded limits of 100, 20 and 50. Dropout accepts 0 and 100 but
// refuses 150. A top of 20 equals the bottom and is refused, so the comparison is strict, while a
// bottom of 30 lies under 100 and passes. An empty limit gets the message about the other limit,
// not the general one. The names become test name suffixes, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Entries, PercentExit,
    ::testing::Values(ExitCase{"DropLetters", false, LimitRow::Dropout, "abc", Valid, "50"},
                      ExitCase{"DropNegative", false, LimitRow::Dropout, "-3", Valid, "50"},
                      ExitCase{"DropAbove", true, LimitRow::Dropout, "150", Valid, "50"},
                      ExitCase{"DropZero", false, LimitRow::Dropout, "0", {}, {}},
                      ExitCase{"DropHundred", true, LimitRow::Dropout, "100", {}, {}},
                      ExitCase{"TopEqualsBottom", false, LimitRow::Top, "20", AboveBottom, "100"},
                      ExitCase{"TopEmpty", true, LimitRow::Top, "", AboveBottom, "100"},
                      ExitCase{"BottomEmpty", false, LimitRow::Bottom, "", BelowTop, "20"},
                      ExitCase{"BottomBelowTop", true, LimitRow::Bottom, "30", {}, {}}),
    [](const ::testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

} // namespace
