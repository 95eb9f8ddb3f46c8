// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorValue.h"
#include "ControlPixels.h"
#include "PointRangeError.h"
#include "Tpgraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

/// The graph page's position chart: 377 x 225, centred zero axis, scale 200.
/// 100 lies on row 57, 0 on row 113.
std::unique_ptr<Tpgraph> positionChart(bool axislines = true)
{
    // The axis switch is set before the reset, so each test starts from an empty history with the
    // axes already as wanted. Pass false when a test looks for the trace on row 113, which the
    // zero axis shares.
    auto chart = chartOfSize(377, 225);
    chart->SetAxislines(axislines);
    chart->Reset();
    return chart;
}

// One finished step holding a single point: DataPoint puts it into the current slot and Update
// closes the step and draws it. Tests that need several series in one step call the two
// themselves.
void step(Tpgraph &chart, int value, int colour = ColorValue::Red)
{
    chart.DataPoint(colour, value);
    chart.Update();
}

// Matches the exact colour, so a blended pixel would not count. The result is a set, so comparing
// it with range() catches gaps and stray pixels as well as wrong ends.
std::set<int> columnsOf(const QImage &image, int row, QRgb colour)
{
    std::set<int> found;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, row) == colour)
            found.insert(x);
    return found;
}

// Both ends are included: range(0, 4) holds five columns, one step of the default width.
std::set<int> range(int first, int last)
{
    std::set<int> values;
    for (int v = first; v <= last; ++v)
        values.insert(v);
    return values;
}

// --- Edge cases of the chart, one row each --------------------------------

void newControlHas162SlotsAndGridLineAt14()
{
    Tpgraph chart;
    EXPECT_EQ(chart.size(), QSize(800, 500));
    EXPECT_EQ(chart.Picture().size(), QSize(800, 500));
    // 800 / 5 gives 160 bands, plus two more slots. Vertical grid lines fall on columns 15k - 1,
    // hence 14 and 29 below.
    EXPECT_EQ(chart.SlotCount(), 162);
    // Row 5 carries no horizontal grid line (those lie at 250 - 15k).
    const QImage &p = chart.Picture();
    EXPECT_EQ(p.pixel(14, 5), rgb(ColorValue::Green));
    EXPECT_EQ(p.pixel(13, 5), rgb(ColorValue::Black));
    EXPECT_EQ(p.pixel(15, 5), rgb(ColorValue::Black));
    EXPECT_EQ(p.pixel(29, 5), rgb(ColorValue::Green));
}

void firstSegmentsRunFrom0To5Then5To10()
{
    auto chart = positionChart(false);
    step(*chart, 0);
    // A segment leaves out its end column: 0 to 5 paints 0..4, and the next step paints 5 itself.
    // Value 0 keeps the trace level on row 113, so one row shows its whole extent.
    EXPECT_EQ(columnsOf(chart->Picture(), 113, rgb(ColorValue::Red)), range(0, 4));
    step(*chart, 0);
    EXPECT_EQ(columnsOf(chart->Picture(), 113, rgb(ColorValue::Red)), range(0, 9));
    EXPECT_FALSE(chart->Full());
}

void seventyFifthSegmentRunsFrom370To375AndSetsFull()
{
    auto chart = positionChart(false);
    // Counting from 1 makes 74 steps, which fill 74 x 5 = 370 columns, 0..369. 377 / 5 leaves room
    // for 75 whole bands, so only the next step sets Full.
    for (int i = 1; i < 75; ++i)
        step(*chart, 0);
    EXPECT_FALSE(chart->Full());
    EXPECT_EQ(columnsOf(chart->Picture(), 113, rgb(ColorValue::Red)), range(0, 369));
    step(*chart, 0);
    EXPECT_TRUE(chart->Full());
    EXPECT_EQ(columnsOf(chart->Picture(), 113, rgb(ColorValue::Red)), range(0, 374));
}

void fromThe76thEachStepScrollsBy5ThenDraws370To375()
{
    auto chart = positionChart(false);
    for (int i = 0; i < 75; ++i)
        step(*chart, 0);
    for (int extra = 0; extra < 3; ++extra) {
        // A detached copy is needed because the next step draws into the picture that Picture()
        // refers to.
        const QImage before = chart->Picture().copy();
        step(*chart, 100);
        const QImage &after = chart->Picture();
        // Stops at 370 because the last band, 370..374, is newly drawn; the furthest column read
        // from the old picture is 369 + 5 = 374.
        for (int x = 0; x < 370; ++x)
            for (int y = 0; y < 225; ++y)
                ASSERT_EQ(after.pixel(x, y), before.pixel(x + 5, y)) << x << "," << y << " step " << 76 + extra;
        EXPECT_TRUE(chart->Full());
    }
    // The last two steps stayed at 100: level segments in the last two bands.
    EXPECT_EQ(columnsOf(chart->Picture(), 57, rgb(ColorValue::Red)), range(365, 374));
}

void centredZeroAxisAt113AndFullScaleReachesRow1()
{
    auto chart = positionChart();
    // 225 / 2 rounds down to 112, and the axis row is the height less this offset: 225 - 112 =
    // 113.
    EXPECT_EQ(chart->ZeroOffset(), 112);
    EXPECT_EQ(chart->Picture().pixel(200, 113), rgb(ColorValue::Yellow));
    EXPECT_NE(chart->Picture().pixel(200, 114), rgb(ColorValue::Yellow));
    // The first step climbs from the zero line and the second runs level at the top, so only 5..9
    // are red on row 1. With 200 as scale, 225 x 200 / 400 rounds down to 112 rows above 113,
    // which leaves row 0 free.
    step(*chart, 200);
    step(*chart, 200);
    EXPECT_EQ(columnsOf(chart->Picture(), 1, rgb(ColorValue::Red)), range(5, 9));
    EXPECT_TRUE(columnsOf(chart->Picture(), 0, rgb(ColorValue::Red)).empty());
}

void bottomZeroAxisAt216()
{
    auto chart = chartOfSize(249, 217);
    // No reset or step follows, so the setter itself has to redraw the axis. Its row is 217 - 1 =
    // 216.
    chart->SetAxisCentre(false);
    EXPECT_EQ(chart->ZeroOffset(), 1);
    EXPECT_EQ(chart->Picture().pixel(100, 216), rgb(ColorValue::Yellow));
    EXPECT_NE(chart->Picture().pixel(100, 215), rgb(ColorValue::Yellow));
}

void seriesNewInAStepStartsFromZero()
{
    auto chart = positionChart(false);
    step(*chart, 100);
    // Blue had no point in the step before, so its segment rises from zero. Red comes second here
    // but was first before: a series is followed by its colour, not by its place in the step.
    chart->DataPoint(ColorValue::Blue, 100);
    chart->DataPoint(ColorValue::Red, 100);
    chart->Update();
    const QImage &p = chart->Picture();
    EXPECT_EQ(p.pixel(5, 113), rgb(ColorValue::Blue)); // starts on the zero line
    EXPECT_EQ(columnsOf(p, 57, rgb(ColorValue::Red)), range(5, 9)); // red goes on level
}

void setScale250WithGradient100Stores300AndNotifies()
{
    auto chart = positionChart();
    int notified = 0;
    Tpgraph *sender = nullptr;
    // Emitter and receiver are the same object on one thread, so the lambda runs inside SetScale
    // and the counter can be read straight after the call.
    QObject::connect(chart.get(), &Tpgraph::OnScaleChange, chart.get(), [&](Tpgraph *from) {
        ++notified;
        sender = from;
    });
    chart->SetScale(250);
    EXPECT_EQ(chart->Scale(), 300);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(sender, chart.get());
    // The request is compared with the stored scale before it is rounded. 250 therefore notifies
    // again although 300 is stored once more, while asking for 300 itself stays silent.
    chart->SetScale(250); // differs from the stored 300
    EXPECT_EQ(notified, 2);
    chart->SetScale(300);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(chart->Scale(), 300);
}

void setScaleWithGradient0StoresTheValue()
{
    auto chart = positionChart();
    // A gradient of 0 switches the rounding off, so 250 is kept as given.
    chart->SetGradient(0);
    chart->SetScale(250);
    EXPECT_EQ(chart->Scale(), 250);
}

void setGridSize0Stores2()
{
    auto chart = positionChart();
    chart->SetGridSize(0);
    EXPECT_EQ(chart->GridSize(), 2);
    // Row 5 lies between horizontal lines (they fall on even rows): the
    // vertical lines now alternate with the background.
    const QImage &p = chart->Picture();
    // Comparing the two tests for green with each other demands that exactly one of any two
    // neighbouring columns is a grid line, whichever column the grid starts on.
    for (int x = 2; x < 40; ++x)
        EXPECT_NE(p.pixel(x, 5) == rgb(ColorValue::Green), p.pixel(x + 1, 5) == rgb(ColorValue::Green)) << x;
}

void setStepSizeMinus3Stores1AndReallocates()
{
    auto chart = positionChart();
    EXPECT_EQ(chart->SlotCount(), 77);
    // The slot count follows the step size at once, without a reset: 377 / 5 + 2 = 77 before, 377
    // / 1 + 2 = 379 after.
    chart->SetStepSize(-3);
    EXPECT_EQ(chart->StepSize(), 1);
    EXPECT_EQ(chart->SlotCount(), 377 + 2);
}

void seventeenthPointThrowsAndKeepsTheFirst16()
{
    auto chart = positionChart();
    for (int i = 0; i < 16; ++i)
        chart->DataPoint(ColorValue::Red, i);
    EXPECT_THROW(chart->DataPoint(ColorValue::Blue, 99), PointRangeError);
    // A second refused point shows that the error can also be caught as std::range_error, and that
    // repeated refusals do not disturb the slot.
    try {
        chart->DataPoint(ColorValue::Blue, 99);
        ADD_FAILURE() << "no exception";
    } catch (const std::range_error &error) {
        EXPECT_STREQ(error.what(), "");
    }
    // Update has not been called, so the points are still in the current slot. A count of 16 with
    // every colour red shows that neither refused blue point was stored.
    const Tpgraph::Slot &slot = chart->HistorySlot(chart->CurrentSlot());
    EXPECT_EQ(slot.Count, 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(slot.Values[size_t(i)], i);
        EXPECT_EQ(slot.Colours[size_t(i)], ColorValue::Red);
    }
}

void barStepOf30_50_50DrawsTwoSegments()
{
    auto chart = chartOfSize(249, 217);
    chart->SetGraphKind(Tpgraph::pgBar);
    chart->SetAxisCentre(false);
    chart->SetGridlines(false);
    chart->SetAxislines(false);
    chart->SetScale(100);
    chart->Reset();
    // Values in a bar step are levels measured from the base, not heights to be added up. Blue at
    // 50 only fills the part above red's 30, and lime at 50 adds nothing above blue, so it leaves
    // no pixel.
    chart->DataPoint(ColorValue::Red, 30);
    chart->DataPoint(ColorValue::Blue, 50);
    chart->DataPoint(ColorValue::Lime, 50);
    chart->Update();
    // 30 of 100 is 65 rows, 20 of 100 is 43 rows; each bar is one row taller
    // than its share and the second starts where the first ends.
    const QImage &p = chart->Picture();
    // Red reaches from row 216 up to 216 - 65 = 151, but blue starts on that same row and paints
    // over it, so red is checked from 152 down. Blue ends at 151 - 43 = 108.
    for (int y = 152; y < 217; ++y)
        EXPECT_EQ(p.pixel(5, y), rgb(ColorValue::Red)) << y;
    for (int y = 108; y < 152; ++y)
        EXPECT_EQ(p.pixel(5, y), rgb(ColorValue::Blue)) << y;
    EXPECT_EQ(p.pixel(5, 107), rgb(ColorValue::Black));
    for (int y = 0; y < 217; ++y)
        EXPECT_TRUE(columnsOf(p, y, rgb(ColorValue::Lime)).empty()) << y;
}

// The label becomes part of the test's name, so it must be unique and hold only characters that
// GoogleTest accepts there. The check is a plain function that makes its own chart, so the rows
// share no state.
struct ChartEdgeCase {
    const char *label;
    void (*check)();
};

class TpgraphEdgeCases : public ::testing::TestWithParam<ChartEdgeCase>
{
};

TEST_P(TpgraphEdgeCases, Hold)
{
    // An ASSERT that fails inside a check returns from that function only; the failure is still
    // counted against this row.
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(
    Chart, TpgraphEdgeCases,
    ::testing::Values(
        ChartEdgeCase{"NewControlIs800x500With162SlotsAndFirstGridLineAt14", newControlHas162SlotsAndGridLineAt14},
        ChartEdgeCase{"FirstSegmentsRunFrom0To5Then5To10", firstSegmentsRunFrom0To5Then5To10},
        ChartEdgeCase{"SeventyFifthSegmentRunsFrom370To375AndSetsFull", seventyFifthSegmentRunsFrom370To375AndSetsFull},
        ChartEdgeCase{"From76thEachStepScrollsBy5ThenDraws370To375", fromThe76thEachStepScrollsBy5ThenDraws370To375},
        ChartEdgeCase{"CentredZeroAxisAt113AndFullScaleReachesRow1", centredZeroAxisAt113AndFullScaleReachesRow1},
        ChartEdgeCase{"BottomZeroAxisAt216", bottomZeroAxisAt216},
        ChartEdgeCase{"SeriesNewInAStepStartsFromZero", seriesNewInAStepStartsFromZero},
        ChartEdgeCase{"SetScale250WithGradient100Stores300AndNotifies", setScale250WithGradient100Stores300AndNotifies},
        ChartEdgeCase{"SetScaleWithGradient0StoresTheValue", setScaleWithGradient0StoresTheValue},
        ChartEdgeCase{"SetGridSize0Stores2", setGridSize0Stores2},
        ChartEdgeCase{"SetStepSizeMinus3Stores1AndReallocates", setStepSizeMinus3Stores1AndReallocates},
        ChartEdgeCase{"SeventeenthPointThrowsAndKeepsTheFirst16", seventeenthPointThrowsAndKeepsTheFirst16},
        ChartEdgeCase{"BarStepOf30_50_50DrawsTwoSegments", barStepOf30_50_50DrawsTwoSegments}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
