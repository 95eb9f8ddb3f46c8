// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelCanvas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Both colours carry full alpha because QImage::pixel returns alpha 0xFF for Format_RGB32; without
// it the exact comparisons in these tests would never match.
constexpr QRgb Paper = 0xFFFFFFFF;
constexpr QRgb Ink = 0xFF000000;

QImage blank(int width = 20, int height = 20)
{
    // A new QImage has undefined contents, so it must be filled before any pixel is compared.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Paper);
    return image;
}

using Pixels = std::set<std::pair<int, int>>;

// Collects the coordinates in a set, so the order of drawing and pixels drawn twice make no
// difference. Only exact Ink counts: a blended shade would be missing from the result.
Pixels inked(const QImage &image)
{
    Pixels found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == Ink)
                found.insert({x, y});
    return found;
}

// A line from (x0, y0) to (x1, y1) with the pixels it must leave. The end point is not part of
// them, so lines joined end to start draw the shared pixel once.
struct LineCase {
    const char *label;
    int x0, y0, x1, y1;
    int width;
    Pixels expected;
};

class PixelCanvasLine : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(PixelCanvasLine, DrawsStartButNotEnd)
{
    const LineCase &c = GetParam();
    QImage image = blank();
    // The canvas is a temporary that draws straight into image, so the result is there once the
    // statement ends.
    PixelCanvas(image).line(c.x0, c.y0, c.x1, c.y1, Ink, c.width);
    EXPECT_EQ(inked(image), c.expected);
}

// In ShallowSlope y grows by 2/4 a column: 0, 0.5, 1, 1.5 become 0, 1, 1, 2. SteepSlopeUpward
// walks rows instead, x growing by 2/5: 0, 0.4, 0.8, 1.2, 1.6 become 0, 0, 1, 1, 2. A width of 3
// adds one pixel on both sides across the line and does not lengthen it. In FarOffTheImage x moves
// by a billionth a row, so it stays 3 down to the last row, 19.
INSTANTIATE_TEST_SUITE_P(
    Lines, PixelCanvasLine,
    ::testing::Values(
        LineCase{"HorizontalRightward", 2, 3, 6, 3, 1, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        LineCase{"HorizontalLeftward", 6, 3, 2, 3, 1, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        LineCase{"VerticalDownward", 4, 1, 4, 4, 1, {{4, 1}, {4, 2}, {4, 3}}},
        LineCase{"ZeroLengthDrawsNothing", 5, 5, 5, 5, 1, {}},
        // Halves round away from the start: 1/2 of a row at the second step.
        LineCase{"ShallowSlope", 0, 0, 4, 2, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        LineCase{"SteepSlopeUpward", 0, 5, 2, 0, 1, {{0, 5}, {0, 4}, {1, 3}, {1, 2}, {2, 1}}},
        LineCase{"DiagonalLeftward", 5, 0, 2, 3, 1, {{5, 0}, {4, 1}, {3, 2}}},
        LineCase{"ThreeWideVertical", 5, 2, 5, 4, 3, {{4, 2}, {5, 2}, {6, 2}, {4, 3}, {5, 3}, {6, 3}}},
        LineCase{"ThreeWideHorizontal", 1, 5, 3, 5, 3, {{1, 4}, {1, 5}, {1, 6}, {2, 4}, {2, 5}, {2, 6}}},
        LineCase{"ClippedAtTheEdges", -2, 1, 2, 1, 1, {{0, 1}, {1, 1}}},
        // A value far off the scale: only the rows inside the image are walked.
        LineCase{"FarOffTheImage", 3, 2, 4, 1000000000, 1, {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7},
                                                         {3, 8}, {3, 9}, {3, 10}, {3, 11}, {3, 12}, {3, 13},
                                                         {3, 14}, {3, 15}, {3, 16}, {3, 17}, {3, 18}, {3, 19}}}),
    [](const auto &info) { return std::string(info.param.label); });

// The first line covers columns 0 to 2 over all 4 rows, 12 pixels; the second covers rows 0 and 1
// over all 6 columns, 12 more. They share 3 x 2 = 6, which leaves 18. The huge width must be
// clipped before it is walked or added to a coordinate.
TEST(PixelCanvas, HugePenWidthCoversTheImageOnly)
{
    QImage image = blank(6, 4);
    PixelCanvas canvas(image);
    canvas.line(0, 1, 3, 1, Ink, 1 << 30);
    canvas.line(5, 0, 5, 2, Ink, 1 << 30);
    // Three whole columns and two whole rows.
    EXPECT_EQ(inked(image).size(), 18u);
}

TEST(PixelCanvas, FillCoversLeftToRightMinusOneAndTopToBottomMinusOne)
{
    QImage image = blank(10, 10);
    // The arguments are left, top, right and bottom, not a width and height: columns 2 to 4 and
    // rows 3 to 4.
    PixelCanvas(image).fillRect(2, 3, 5, 5, Ink);
    EXPECT_EQ(inked(image), (Pixels{{2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}));

    QImage clipped = blank(4, 4);
    PixelCanvas(clipped).fillRect(-5, -5, 100, 100, Ink);
    EXPECT_EQ(inked(clipped).size(), 16u);
}

TEST(PixelCanvas, CopyMovesOverlappingRectanglesIntact)
{
    QImage image = blank(8, 2);
    for (int x = 0; x < 8; ++x)
        image.setPixel(x, 0, qRgb(x * 10, 0, 0));
    // One step left, as the chart scrolls: columns 2..6 land on 0..4.
    PixelCanvas(image).copyRect(2, 0, 7, 1, 0, 0);
    // Column x must hold what stood at x + 2, so 20 to 60. The strip the copy does not reach keeps
    // its old values: column 5 still holds 50.
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(qRed(image.pixel(x, 0)), (x + 2) * 10) << x;
    EXPECT_EQ(qRed(image.pixel(5, 0)), 50);
    EXPECT_EQ(qRed(image.pixel(7, 0)), 70);

    QImage down = blank(1, 4);
    for (int y = 0; y < 4; ++y)
        down.setPixel(0, y, qRgb(y * 10, 0, 0));
    // Rows 0 to 2 move one down onto themselves. Copied from the top, row 1 would be overwritten
    // before it is read and every row would end as 0; the expected 0, 10, 20 need the copy to
    // start at the bottom or go through a buffer.
    PixelCanvas(down).copyRect(0, 0, 1, 3, 0, 1);
    EXPECT_EQ(qRed(down.pixel(0, 1)), 0);
    EXPECT_EQ(qRed(down.pixel(0, 2)), 10);
    EXPECT_EQ(qRed(down.pixel(0, 3)), 20);
}

TEST(PixelCanvas, EllipseFillsItsBoxWithOutlineAndInside)
{
    constexpr QRgb Inside = 0xFF00FF00;
    QImage image = blank(30, 30);
    // The box 5 to 25 leaves pixels 5 to 24 with the middle at 15, so the checks come in pairs
    // just inside and just outside each tested edge. The corner (5, 5) belongs to the box but not
    // to the ellipse.
    PixelCanvas(image).ellipse(5, 5, 25, 25, Ink, Inside);
    // The box's right and bottom edges are exclusive.
    EXPECT_EQ(image.pixel(5, 15), Ink);
    EXPECT_EQ(image.pixel(4, 15), Paper);
    EXPECT_EQ(image.pixel(24, 15), Ink);
    EXPECT_EQ(image.pixel(25, 15), Paper);
    EXPECT_EQ(image.pixel(15, 5), Ink);
    EXPECT_EQ(image.pixel(15, 24), Ink);
    EXPECT_EQ(image.pixel(15, 25), Paper);
    EXPECT_EQ(image.pixel(15, 15), Inside);
    EXPECT_EQ(image.pixel(5, 5), Paper);
    // The outline is closed: every row of the ellipse starts with it.
    for (int y = 5; y < 25; ++y) {
        int x = 5;
        // Runs to the first pixel that is not Paper, and so relies on each of the rows 5 to 24
        // holding one. A gap in the outline would show up as Inside here.
        while (image.pixel(x, y) == Paper)
            ++x;
        EXPECT_EQ(image.pixel(x, y), Ink) << y;
    }
}

// A null QImage has no pixel memory, so each drawing call must return before it touches any.
TEST(PixelCanvas, NullImageIsLeftAlone)
{
    QImage none;
    PixelCanvas canvas(none);
    canvas.line(0, 0, 5, 5, Ink);
    canvas.fillRect(0, 0, 5, 5, Ink);
    canvas.ellipse(0, 0, 5, 5, Ink);
    canvas.copyRect(0, 0, 5, 5, 1, 1);
    EXPECT_TRUE(none.isNull());
}

} // namespace
