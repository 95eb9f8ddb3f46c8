// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "SensorSession.h"

#include "UpDown.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

/// Which Set button a case presses, with its entry.
enum class Button { Range, Shift, OutputOffset, ActResp, ClosedSwitch, OpenSwitch, Filter };

// One row of the table test: the sensor to start with, the button to press, the text to enter and
// what must follow. Rows are brace-initialised by position, so a field added or moved here has to
// be moved in every row as well.
struct SetCase {
    // Becomes the last part of the generated test name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char *name;
    QByteArray typeCode;
    // The shift, output offset and switch rows with 100 here expect it added to the entry before
    // sending, while the entry keeps the user's figure: -10 goes out as 90, hex 005A, and still
    // reads -10.
    qint32 configOffset;
    Button button;
    // Put in as text, except for the filter, where it is converted to a number and so must be one.
    QString entry;
    /// The lines the sensor receives, in order; empty when nothing is written.
    QStringList lines;
    /// The entry's text afterwards.
    QString shown;
};

// Maps a row's Button to the widgets of the Manual Setup page, so that one test body serves all
// seven Set buttons.
class IntegerSetHandler : public MainWindowFixture, public ::testing::WithParamInterface<SetCase>
{
protected:
    QLineEdit *entryOf(Button b)
    {
        switch (b) {
        case Button::Range: return manual().EdRange();
        case Button::Shift: return manual().EdShift();
        case Button::OutputOffset: return manual().EdOutputOffset();
        case Button::ActResp: return manual().EdActivatorResponse();
        case Button::ClosedSwitch: return manual().EdHighProximityLevel();
        case Button::OpenSwitch: return manual().EdLowProximityLevel();
        case Button::Filter: return manual().EDataFilter();
        }
        // Reached only by a value without a case above. The test uses the result unchecked, so a
        // new Button needs a case both here and in buttonOf().
        return nullptr;
    }
    QPushButton *buttonOf(Button b)
    {
        switch (b) {
        case Button::Range: return manual().BtnSetRange();
        case Button::Shift: return manual().BtnSetShift();
        case Button::OutputOffset: return manual().BtnSetOutputOffset();
        case Button::ActResp: return manual().BtnSetActResp();
        case Button::ClosedSwitch: return manual().BtnSetClosedSwitch();
        case Button::OpenSwitch: return manual().BtnSetOpenSwitch();
        case Button::Filter: return manual().BtnSetFilter();
        }
        return nullptr;
    }
};

TEST_P(IntegerSetHandler, SendsTheClampedValue)
{
    const SetCase &c = GetParam();
    start(c.typeCode, c.configOffset, [](SimConfig &config) {
        config.modeByte = 0x10; // Vee output, so the offset row is enabled
        // The stored 300 is what ActRespUnchanged enters again, so nothing is sent; ActRespChanged
        // enters 400 and expects hex 0190.
        config.setParam(SimConfig::ActivatorResponse, 300);
    });
    QLineEdit *entry = entryOf(c.button);
    // The filter is set through its up-down's position, and the entry's text is checked only after
    // the click.
    if (c.button == Button::Filter)
        manual().UDDataFilter()->setPosition(c.entry.toInt());
    else
        entry->setText(c.entry);
    buttonOf(c.button)->click();
    settle();

    EXPECT_EQ(sent(), c.lines);
    EXPECT_EQ(entry->text(), c.shown);
    // Holds for rows that write and for rows that send nothing: the button must be usable again
    // either way.
    EXPECT_TRUE(buttonOf(c.button)->isEnabled());
    // An entry out of bounds is corrected, or left as it is, without a prompt.
    EXPECT_TRUE(window().prompts().history().isEmpty());
}

const QStringList Unchanged;

// The four digits after the command letter are the value as 16-bit two's complement in hex: -10 is
// FFF6, and 9000 is cut to 8191, 1FFF. A plain write is followed by one "C". In the rotary rows
// 180 degrees is 8192 counts, 2000; the mirrored 90 degrees is 16384 - 4096 = 12288, 3000.
INSTANTIATE_TEST_SUITE_P(
    Rows, IntegerSetHandler,
    ::testing::Values(
        SetCase{"ShiftNoOffset", "AAA", 0, Button::Shift, "-10", {"CalSFFF6", "C"}, "-10"},
        SetCase{"ShiftWithOffset", "AAA", 100, Button::Shift, "-10", {"CalS005A", "C"}, "-10"},
        SetCase{"ShiftAboveBound", "AAA", 0, Button::Shift, "9000", {"CalS1FFF", "C"}, "8191"},
        SetCase{"ShiftBelowBound", "AAA", 0, Button::Shift, "-9000", {"CalSE000", "C"}, "-8192"},
        // Below the range's lower bound the up-down keeps its position: the stored 1000.
        SetCase{"RangeBelowBoundNotClamped", "AAA", 0, Button::Range, "-5", {"CalR03E8", "C"}, "-5"},
        SetCase{"RangeAboveBound", "AAA", 0, Button::Range, "40000", {"CalR7FFF", "C"}, "32767"},
        SetCase{"OutputOffsetWithOffset", "AAA", 100, Button::OutputOffset, "20", {"CalO0078", "C"}, "20"},
        SetCase{"ClosedSwitchAboveBound", "AAA", 0, Button::ClosedSwitch, "9999", {"CalH1FFF", "C"}, "8191"},
        SetCase{"OpenSwitchWithOffset", "AAA", 100, Button::OpenSwitch, "-100", {"CalL0000", "C"}, "-100"},
        SetCase{"ActRespChanged", "AAA", 0, Button::ActResp, "400", {"CalA0190", "C"}, "400"},
        SetCase{"ActRespAboveBound", "AAA", 0, Button::ActResp, "9000", {"CalA1FFF", "C"}, "8191"},
        SetCase{"ActRespUnchanged", "AAA", 0, Button::ActResp, "300", Unchanged, "300"},
        SetCase{"FilterUnchanged", "AAA", 0, Button::Filter, "1", Unchanged, "1"},
        // A mode-byte write re-reads with the identity request.
        SetCase{"FilterChanged", "AAA", 0, Button::Filter, "3", {"Cal#1003", "C", "V", "C"}, "3"},
        // 90 degrees is 4096 counts; the mirrored type holds 16384 minus it.
        SetCase{"RotaryReversedSwitch", "AAE", 0, Button::ClosedSwitch, "90", {"CalH3000", "C"}, "90"},
        SetCase{"RotarySwitch", "AAD", 0, Button::OpenSwitch, "180", {"CalL2000", "C"}, "180"}),
    [](const ::testing::TestParamInfo<SetCase> &info) { return std::string(info.param.name); });

TEST_F(MainWindowFixture, ShiftWriteIsHeldByTheSensorAndShownAfterTheNextReadout)
{
    start("AAA", 100);
    manual().EdShift()->setText(QStringLiteral("-10"));
    EXPECT_TRUE(red(manual().EdShift()));
    manual().BtnSetShift()->click();
    settle();

    EXPECT_FALSE(red(manual().EdShift()));
    // The program's own configuration holds the shift without the offset, the sensor holds it with
    // the offset: -10 + 100 = 90.
    EXPECT_EQ(config().Shift, -10);
    EXPECT_EQ(simConfig().param(SimConfig::Shift), 90);
    // Overwrites the entry, so that the -10 expected below can only have come from the readout.
    manual().EdShift()->setText(QStringLiteral("0"));
    EXPECT_TRUE(await(window().session().detection().InterrogateSensor(false)));
    EXPECT_EQ(manual().EdShift()->text(), QStringLiteral("-10"));
}

TEST_F(MainWindowFixture, LettersSendNothingAndTheReadoutPutsTheValuesBack)
{
    start();
    manual().EdShift()->setText(QStringLiteral("abc"));
    // A valid edit in another row that is never set: the readout must discard it too and bring
    // back the stored 1000.
    manual().EdRange()->setText(QStringLiteral("77"));
    manual().BtnSetShift()->click();
    settle();

    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(sent(), (QStringList{"V", "C"}));
    EXPECT_EQ(manual().EdShift()->text(), QString::number(config().Shift));
    EXPECT_EQ(manual().EdRange()->text(), QStringLiteral("1000"));
    EXPECT_FALSE(red(manual().EdShift()));
    EXPECT_TRUE(manual().BtnSetShift()->isEnabled());
}

TEST_F(MainWindowFixture, SetHidesTheMarkersItInvalidates)
{
    start();
    // Shown first, so that a marker found hidden later was hidden by a Set button. The checks use
    // isHidden(), which reports the label's own state; isVisible() would also be false whenever
    // the label's page is not the one on display.
    for (QLabel *marker : {autoPage().MinSetPoint(), autoPage().MaxSetPoint(), autoPage().SwitchClosed(),
                           autoPage().SwitchOpen()})
        marker->setVisible(true);
    manual().BtnSetShift()->click();
    settle();
    EXPECT_TRUE(autoPage().MinSetPoint()->isHidden());
    EXPECT_TRUE(autoPage().MaxSetPoint()->isHidden());
    // Setting the shift leaves the switch markers alone, and setting the closed switch below
    // leaves the open one.
    EXPECT_FALSE(autoPage().SwitchClosed()->isHidden());
    manual().BtnSetClosedSwitch()->click();
    settle();
    EXPECT_TRUE(autoPage().SwitchClosed()->isHidden());
    EXPECT_FALSE(autoPage().SwitchOpen()->isHidden());
}

TEST_F(MainWindowFixture, RotaryRangeInDegreesRewritesTheWholeOutput)
{
    start("AAD");
    manual().EdRange()->setText(QStringLiteral("180"));
    manual().BtnSetRange()->click();
    settle();
    const QStringList lines = writes();
    // Must stop the test on failure, since the loop below indexes five lines.
    ASSERT_EQ(lines.size(), 5);
    // The order matters as well: CalR, CalS, CalT, CalB, then CalO.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Cal") + QLatin1Char("RSTBO"[i]))) << lines[i].toStdString();
    // The re-read with the identity request follows the five writes.
    EXPECT_EQ(sent().mid(10), (QStringList{"V", "C"}));
    EXPECT_EQ(manual().EdRange()->text(), QStringLiteral("180"));
}

} // namespace
