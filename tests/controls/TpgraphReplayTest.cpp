// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorValue.h"
#include "ControlPixels.h"
#include "Tpgraph.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A sized chart, reset so that it holds no step yet.
std::unique_ptr<Tpgraph> blankChart(int width, int height)
{
    auto chart = chartOfSize(width, height);
    chart->Reset();
    return chart;
}

/// A wandering value that crosses zero and leaves the scale now and then.
int wander(int i)
{
    return (i * 37) % 500 - 230;
}

void feed(Tpgraph &chart, int steps)
{
    for (int i = 0; i < steps; ++i) {
        if (chart.Kind() == Tpgraph::pgBar) {
            chart.DataPoint(ColorValue::Red, (i * 13) % 90);
            chart.DataPoint(ColorValue::Blue, (i * 13) % 90 + 40);
        } else {
            chart.DataPoint(ColorValue::Red, wander(i));
            if (i % 7 != 3) // a series that drops out now and then
                chart.DataPoint(ColorValue::Blue, wander(i + 5) / 2);
        }
        chart.Update();
    }
}

struct ReplayCase {
    const char *label;
    Tpgraph::TGraphKind kind;
    int width;
    int height;
    int stepSize;
    int gridSize;
    int steps;
    /// Columns at the left edge that only the oldest step reached live.
    int oldestStepColumns = 0;
};

class TpgraphReplay : public ::testing::TestWithParam<ReplayCase>
{
};

// A redraw from the history puts every step, the grid and the axes back
// exactly where live drawing put them.
TEST_P(TpgraphReplay, RedrawsTheLivePicture)
{
    const ReplayCase &c = GetParam();
    auto chart = blankChart(c.width, c.height);
    chart->SetGraphKind(c.kind);
    chart->SetStepSize(c.stepSize);
    chart->SetGridSize(c.gridSize);
    chart->Reset();
    feed(*chart, c.steps);
    const QImage live = chart->Picture().copy();
    chart->Replay();
    const QImage &replayed = chart->Picture();
    int differing = 0;
    for (int y = 0; y < live.height(); ++y)
        for (int x = c.oldestStepColumns; x < live.width(); ++x)
            if (replayed.pixel(x, y) != live.pixel(x, y) && ++differing <= 5)
                ADD_FAILURE() << "differs at " << x << "," << y << ": live " << std::hex << live.pixel(x, y)
                              << " replayed " << replayed.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Charts, TpgraphReplay,
    ::testing::Values(ReplayCase{"LineNotYetFull", Tpgraph::pgLine, 377, 225, 5, 15, 40},
                      ReplayCase{"LineJustFull", Tpgraph::pgLine, 377, 225, 5, 15, 75},
                      ReplayCase{"LineScrolledLong", Tpgraph::pgLine, 377, 225, 5, 15, 400},
                      ReplayCase{"StrengthLineScrolled", Tpgraph::pgLine, 249, 217, 1, 15, 700},
                      // 300 = 42 x 7 + 6: the oldest step, at age 42, reaches columns 0..3.
                      ReplayCase{"StepWiderThanGrid", Tpgraph::pgLine, 300, 120, 7, 5, 150, 4},
                      ReplayCase{"BarNotYetFull", Tpgraph::pgBar, 249, 217, 5, 15, 20},
                      ReplayCase{"BarScrolled", Tpgraph::pgBar, 249, 217, 5, 15, 130}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(TpgraphLive, StepWiderThanGridKeepsEveryVerticalLine)
{
    // Without the grid rows the picture is background plus vertical lines
    // every 5 columns; scrolling by 7 must keep that spacing everywhere.
    auto chart = blankChart(300, 120);
    chart->SetStepSize(7);
    chart->SetGridSize(5);
    chart->SetAxislines(false);
    chart->Reset();
    for (int i = 0; i < 120; ++i) {
        chart->DataPoint(ColorValue::Red, 150);
        chart->Update();
    }
    ASSERT_TRUE(chart->Full());
    std::vector<int> lines;
    for (int x = 0; x < 299; ++x)
        if (chart->Picture().pixel(x, 3) == rgb(ColorValue::Green))
            lines.push_back(x);
    ASSERT_GT(lines.size(), 50u);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i] - lines[i - 1], 5) << lines[i];
}

TEST(TpgraphLive, BarsAdvanceOneBandPerStepThenScroll)
{
    auto chart = blankChart(249, 217);
    chart->SetGraphKind(Tpgraph::pgBar);
    chart->SetAxisCentre(false);
    chart->SetScale(100);
    chart->Reset();
    // 49 bands of 5; step n fills columns 5n - 2 .. 5n + 2.
    chart->DataPoint(ColorValue::Red, 50);
    chart->Update();
    EXPECT_EQ(chart->Picture().pixel(3, 200), rgb(ColorValue::Red));
    EXPECT_EQ(chart->Picture().pixel(7, 200), rgb(ColorValue::Red));
    EXPECT_NE(chart->Picture().pixel(8, 200), rgb(ColorValue::Red));
    chart->DataPoint(ColorValue::Blue, 50);
    chart->Update();
    EXPECT_EQ(chart->Picture().pixel(8, 200), rgb(ColorValue::Blue));
    EXPECT_EQ(chart->Picture().pixel(3, 200), rgb(ColorValue::Red));
    for (int i = 2; i < 49; ++i)
        chart->Update();
    EXPECT_TRUE(chart->Full());
    chart->DataPoint(ColorValue::Lime, 50);
    chart->Update();
    // The first two bars have scrolled one band left, the newest is at the right.
    EXPECT_EQ(chart->Picture().pixel(3, 200), rgb(ColorValue::Blue));
    EXPECT_EQ(chart->Picture().pixel(245, 200), rgb(ColorValue::Lime));
}

TEST(TpgraphLive, PenWidthWidensTheTraceOnly)
{
    auto chart = blankChart(377, 225);
    chart->SetAxislines(false);
    chart->SetPenWidth(3);
    chart->Reset();
    for (int i = 0; i < 3; ++i) {
        chart->DataPoint(ColorValue::Red, 100);
        chart->Update();
    }
    const QImage &p = chart->Picture();
    // 100 lies on row 57; the level segment of the third step covers 56..58.
    EXPECT_EQ(p.pixel(12, 56), rgb(ColorValue::Red));
    EXPECT_EQ(p.pixel(12, 57), rgb(ColorValue::Red));
    EXPECT_EQ(p.pixel(12, 58), rgb(ColorValue::Red));
    EXPECT_NE(p.pixel(12, 55), rgb(ColorValue::Red));
    // The grid stays one pixel wide.
    EXPECT_EQ(p.pixel(29, 5), rgb(ColorValue::Green));
    EXPECT_EQ(p.pixel(30, 5), rgb(ColorValue::Black));
}

TEST(TpgraphResize, NarrowerFullChartKeepsTheNewestStepsAtTheRightEdge)
{
    auto chart = blankChart(377, 225);
    for (int i = 0; i < 100; ++i) {
        chart->DataPoint(ColorValue::Red, i);
        chart->Update();
    }
    chart->resize(300, 225);
    chart->fitPictureToSize();
    ASSERT_EQ(chart->SlotCount(), 300 / 5 + 2);
    EXPECT_TRUE(chart->Full());
    // Oldest first from slot 0; the newest finished step is just before the
    // current one, which goes on filling.
    EXPECT_EQ(chart->CurrentSlot(), chart->SlotCount() - 1);
    EXPECT_EQ(chart->HistorySlot(chart->LastY(chart->CurrentSlot())).Values[0], 99);
    EXPECT_EQ(chart->HistorySlot(0).Values[0], 99 - (chart->SlotCount() - 2));
    const QImage before = chart->Picture().copy();
    chart->Replay();
    EXPECT_EQ(chart->Picture(), before);

    // Live drawing goes on at the right edge: 99 then 99 is level on the
    // row of 99 (225 x 99 / 400 = 55 pixels above the zero line).
    chart->DataPoint(ColorValue::Red, 99);
    chart->Update();
    EXPECT_EQ(chart->Picture().pixel(296, 113 - 55), rgb(ColorValue::Red));
}

TEST(TpgraphResize, WiderChartNotYetFullKeepsItsTraceFromTheLeft)
{
    auto chart = blankChart(377, 225);
    chart->SetAxislines(false);
    chart->Reset();
    for (int i = 0; i < 10; ++i) {
        chart->DataPoint(ColorValue::Red, 0);
        chart->Update();
    }
    chart->resize(500, 225);
    chart->fitPictureToSize();
    EXPECT_FALSE(chart->Full());
    // Ten bands from the left edge, placed as a 500-wide chart places them:
    // its bands start one column further left than the 377-wide one's.
    const auto redAt = [&](int x) { return chart->Picture().pixel(x, 113) == rgb(ColorValue::Red); };
    EXPECT_TRUE(redAt(0));
    EXPECT_TRUE(redAt(47));
    EXPECT_FALSE(redAt(48));
    chart->DataPoint(ColorValue::Red, 0);
    chart->Update();
    EXPECT_TRUE(redAt(52));
    EXPECT_FALSE(redAt(53));
}

TEST(TpgraphResize, ColourChangeRedrawsTheTraceWhereItWas)
{
    auto chart = blankChart(377, 225);
    for (int i = 0; i < 30; ++i) {
        chart->DataPoint(ColorValue::Red, wander(i));
        chart->Update();
    }
    QImage expected = chart->Picture().copy();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) == rgb(ColorValue::Black))
                expected.setPixel(x, y, rgb(ColorValue::White));
    chart->SetBackColor(ColorValue::White);
    EXPECT_EQ(chart->Picture(), expected);
}

} // namespace

namespace {

// Painting copies the picture out of the canvas the trace slides along:
// after the canvas has run out and the picture has moved back more than
// once, the widget still paints exactly the picture, whole or the part
// asked for.
TEST(TpgraphPaint, PaintsExactlyThePictureWholeAndInPart)
{
    auto chart = blankChart(249, 217);
    feed(*chart, 700);
    const QImage picture = chart->Picture();
    for (const QRect &asked : {QRect(0, 0, 249, 217), QRect(200, 0, 49, 217), QRect(3, 40, 17, 9)}) {
        QImage painted(chart->size(), QImage::Format_RGB32);
        painted.fill(Qt::magenta);
        chart->render(&painted, asked.topLeft(), QRegion(asked));
        int differing = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x) {
                const QRgb expected = asked.contains(x, y) ? picture.pixel(x, y) : QColor(Qt::magenta).rgb();
                differing += painted.pixel(x, y) != expected;
            }
        EXPECT_EQ(differing, 0) << asked.x() << "," << asked.y() << " " << asked.width() << "x" << asked.height();
    }
}

} // namespace
