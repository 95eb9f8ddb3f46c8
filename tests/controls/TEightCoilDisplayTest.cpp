// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorValue.h"
#include "ControlPixels.h"
#include "TEightCoilDisplay.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A 210-pixel dial set up as the graph page sets it: shift 0, range 360,
/// limits 0..1024, offset 0.
std::unique_ptr<TEightCoilDisplay> dial210()
{
    auto dial = std::make_unique<TEightCoilDisplay>();
    dial->resize(210, 210);
    // Called by hand because the dial is never shown and gets no resize event. The setters follow,
    // so they work on a picture of the final size. A switch position of -1 means that there is no
    // mark.
    dial->Resize();
    dial->SetShift(0);
    dial->SetRange(360);
    dial->SetOpenSw(-1);
    dial->SetClosedSw(-1);
    dial->SetLow(0);
    dial->SetHigh(1024);
    dial->SetOffset(0);
    return dial;
}

/// Pixels that turned black, counted by quadrant around an anchor; pixels on
/// the anchor's own row or column (where the tick runs) are not counted.
struct Quadrants {
    int aboveLeft = 0;
    int aboveRight = 0;
    int belowLeft = 0;
    int belowRight = 0;
};

// Compares two pictures of the same dial and counts only what became black, so the circle and
// needle that were black before do not disturb the result. Image rows grow downwards, so a smaller
// y is above the anchor.
Quadrants newBlackAround(const QImage &before, const QImage &after, QPoint anchor)
{
    Quadrants q;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) != Black || before.pixel(x, y) == Black || x == anchor.x() || y == anchor.y())
                continue;
            // Binds to the one counter that belongs to this pixel's quadrant.
            int &slot = y < anchor.y() ? (x < anchor.x() ? q.aboveLeft : q.aboveRight)
                                       : (x < anchor.x() ? q.belowLeft : q.belowRight);
            ++slot;
        }
    }
    return q;
}

// --- Edge cases of the dial, one row each ---------------------------------

void dial210Geometry()
{
    auto dial = dial210();
    EXPECT_EQ(dial->size(), QSize(210, 210));
    EXPECT_EQ(dial->CentreX(), 105);
    EXPECT_EQ(dial->CentreY(), 105);
    EXPECT_EQ(dial->NeedleRadius(), 85);
    EXPECT_EQ(dial->BallRadius(), 23);
    // A reference to the dial's own picture: it goes on showing the latest painting after each
    // setter, which the checks after SetOpenSw rely on. That is why the earlier state has to be
    // saved with copy().
    const QImage &p = dial->Picture();
    const QRgb face = rgb(dial->ButtonFace());
    // The circle fills (15, 15)-(195, 195), right and bottom exclusive.
    EXPECT_EQ(p.pixel(15, 105), Black);
    EXPECT_EQ(p.pixel(14, 105), face);
    EXPECT_EQ(p.pixel(194, 105), Black);
    EXPECT_EQ(p.pixel(195, 105), face);
    EXPECT_EQ(p.pixel(105, 194), Black);
    EXPECT_EQ(p.pixel(105, 195), face);
    EXPECT_EQ(p.pixel(60, 150), White);
    // Range ticks, 3 wide, from radius 91 to 100 (end excluded): at the top
    // for shift 0, the red start tick over the blue end tick of range 360.
    EXPECT_EQ(p.pixel(105, 14), rgb(ColorValue::Red));
    EXPECT_EQ(p.pixel(105, 6), rgb(ColorValue::Red));
    EXPECT_EQ(p.pixel(105, 5), face);
    EXPECT_EQ(p.pixel(104, 10), rgb(ColorValue::Red));
    EXPECT_EQ(p.pixel(106, 10), rgb(ColorValue::Red));
    EXPECT_EQ(p.pixel(103, 10), face);
    // A switch tick at 3 o'clock from radius 91 to 93, its letter at 92.
    const QImage before = p.copy();
    // A full turn is 16384 counts, so 4096 is a quarter turn. The tick starts at 105 + 91 = 196
    // and leaves out its end at 105 + 93 = 198.
    dial->SetOpenSw(4096);
    EXPECT_EQ(p.pixel(196, 105), Black);
    EXPECT_EQ(p.pixel(197, 105), Black);
    EXPECT_EQ(p.pixel(198, 105), face);
    EXPECT_EQ(p.pixel(195, 105), face);
    const Quadrants letter = newBlackAround(before, p, QPoint(197, 105));
    EXPECT_GT(letter.aboveRight, 0);
    EXPECT_EQ(letter.aboveLeft + letter.belowLeft + letter.belowRight, 0);
}

// Half of the 1024 counts is half a turn. TipY counts upwards, so -85 lies below the centre, at
// row 105 + 85 = 190 of the picture.
void setRaw512PointsStraightDown()
{
    auto dial = dial210();
    dial->SetRaw(512);
    EXPECT_EQ(dial->RawData(), 512);
    EXPECT_EQ(dial->Degrees(), 180);
    EXPECT_EQ(dial->TipX(), 0);
    EXPECT_EQ(dial->TipY(), -85);
    const QImage &p = dial->Picture();
    EXPECT_EQ(p.pixel(105, 150), Black);
    EXPECT_EQ(p.pixel(105, 189), Black);
    EXPECT_EQ(p.pixel(105, 190), White); // the tip itself is the line's end
    EXPECT_EQ(p.pixel(105, 60), White);  // the needle at 12 o'clock is gone
}

void setRaw256PointsToThreeOClock()
{
    auto dial = dial210();
    // 256 of 1024 counts is 90 degrees, and the tip lies at column 105 + 85 = 190. The line leaves
    // out its end point, so 189 is the last black pixel.
    dial->SetRaw(256);
    EXPECT_EQ(dial->Degrees(), 90);
    EXPECT_EQ(dial->TipX(), 85);
    EXPECT_EQ(dial->TipY(), 0);
    EXPECT_EQ(dial->Picture().pixel(189, 105), Black);
    EXPECT_EQ(dial->Picture().pixel(190, 105), White);
}

void countScale128()
{
    auto dial = dial210();
    dial->SetLow(100);
    dial->SetHigh(900);
    // The span 900 - 100 is stretched to 1024 counts: 1024 / 800 = 1.28.
    EXPECT_DOUBLE_EQ(dial->CountScale(), 1.28);
    // Low is subtracted before scaling: (500 - 100) * 1.28 = 512, straight down.
    dial->SetRaw(500);
    EXPECT_EQ(dial->RawData(), 512);
    EXPECT_EQ(dial->Picture().pixel(105, 185), Black);
    // (512 - 100) * 1.28 = 527.36, cut to 527, and 527 * 360 / 1024 gives 185 degrees. The tip is
    // cut towards zero too: 85 * cos 185 is about -84.7 and becomes -84, where rounding would give
    // -85.
    dial->SetRaw(512);
    EXPECT_EQ(dial->RawData(), 527);
    EXPECT_EQ(dial->Degrees(), 185);
    EXPECT_EQ(dial->TipX(), -7);
    EXPECT_EQ(dial->TipY(), -84);
    EXPECT_EQ(dial->Picture().pixel(105, 185), White); // moved off the vertical
    // A reading below the low limit of 100 is held at 0 instead of going negative.
    dial->SetRaw(50);
    EXPECT_EQ(dial->RawData(), 0);
}

// Values out of range are pulled to the nearest limit here, not refused: a shift of 400 becomes
// 360 and a range of 0 becomes 1.
void limitsOfTheSetters()
{
    auto dial = dial210();
    dial->SetShift(400);
    EXPECT_EQ(dial->Shift(), 360);
    dial->SetRange(0);
    EXPECT_EQ(dial->Range(), 1);
}

void setOpenSwMinus5RemovesTheMark()
{
    auto dial = dial210();
    const QImage bare = dial->Picture().copy();
    dial->SetOpenSw(4096);
    // Makes sure that the mark was there; otherwise the comparison with the bare picture below
    // would prove nothing. That comparison covers the whole picture, so the letter must go as well
    // as the tick.
    ASSERT_EQ(dial->Picture().pixel(196, 105), Black);
    dial->SetOpenSw(-5);
    EXPECT_EQ(dial->OpenSwitch(), -1);
    EXPECT_EQ(dial->Picture(), bare);
}

void setOpenSw20000PutsItStraightUp()
{
    auto dial = dial210();
    dial->SetOpenSw(20000);
    // Counts above a full turn are held at 16384, which is the top again. The black pixels at 105
    // - 91 = 14 and at 13 also show that the switch tick is painted over the red range tick there.
    EXPECT_EQ(dial->OpenSwitch(), 16384);
    EXPECT_EQ(dial->Picture().pixel(105, 14), Black);
    EXPECT_EQ(dial->Picture().pixel(105, 13), Black);
}

// Checks that the switch letter lies in one quadrant only. The anchor is the point at radius 92
// where the letter is attached, worked out from the counts as a part of 16384. The expected
// quadrant is passed as a pointer to member, so one body serves all positions.
void letterAt(int counts, int Quadrants::*expected)
{
    auto dial = dial210();
    const QImage before = dial->Picture().copy();
    dial->SetOpenSw(counts);
    const double t = counts * 2 * 3.14159265358979323846 / 16384;
    const QPoint anchor = DialGeometry::pointAt(105, 105, t, 92);
    Quadrants q = newBlackAround(before, dial->Picture(), anchor);
    EXPECT_GT(q.*expected, 0);
    // With the expected counter cleared, the sum of all four must be 0, whichever quadrant was
    // asked for.
    q.*expected = 0;
    EXPECT_EQ(q.aboveLeft + q.aboveRight + q.belowLeft + q.belowRight, 0);
}

void letterAt0IsAboveRight() { letterAt(0, &Quadrants::aboveRight); }
// 12288 is three quarters of a turn, exactly 9 o'clock, and still belongs to the lower left; one
// count more moves the letter above. The two cases hold this boundary in place.
void letterAt12288IsBelowLeft() { letterAt(12288, &Quadrants::belowLeft); }
void letterAt12289IsAboveLeft() { letterAt(12289, &Quadrants::aboveLeft); }

void setAngle360IsIgnored()
{
    auto dial = dial210();
    dial->SetAngle(45);
    const QImage before = dial->Picture().copy();
    // An angle of 360 is dropped and not wrapped to 0: the needle set to 45 before it stays, and
    // the picture is not altered.
    dial->SetAngle(360);
    EXPECT_EQ(dial->Degrees(), 45);
    EXPECT_EQ(dial->Picture(), before);
}

struct DialEdgeCase {
    const char *label;
    // Takes no arguments; each function makes its own dial, so the rows can run in any order.
    void (*check)();
};

class TEightCoilDisplayEdgeCases : public ::testing::TestWithParam<DialEdgeCase>
{
};

TEST_P(TEightCoilDisplayEdgeCases, Hold)
{
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(
    Dial, TEightCoilDisplayEdgeCases,
    ::testing::Values(DialEdgeCase{"Dial210Geometry", dial210Geometry},
                      DialEdgeCase{"SetRaw512PointsStraightDown", setRaw512PointsStraightDown},
                      DialEdgeCase{"SetRaw256PointsToThreeOClock", setRaw256PointsToThreeOClock},
                      DialEdgeCase{"CountScale128", countScale128},
                      DialEdgeCase{"SetShift400Stores360AndSetRange0Stores1", limitsOfTheSetters},
                      DialEdgeCase{"SetOpenSwMinus5RemovesTheMark", setOpenSwMinus5RemovesTheMark},
                      DialEdgeCase{"SetOpenSw20000PutsItStraightUp", setOpenSw20000PutsItStraightUp},
                      DialEdgeCase{"LetterAt0IsAboveRight", letterAt0IsAboveRight},
                      DialEdgeCase{"LetterAt12288IsBelowLeft", letterAt12288IsBelowLeft},
                      DialEdgeCase{"LetterAt12289IsAboveLeft", letterAt12289IsAboveLeft},
                      DialEdgeCase{"SetAngle360IsIgnored", setAngle360IsIgnored}),
    [](const auto &info) { return std::string(info.param.label); });

// With low equal to high the scale 1024 / (high - low) would divide by zero, so it is 0 instead
// and each reading becomes 0. The pointer is moved to 512 first, so its return to the top is a
// real change.
TEST(TEightCoilDisplay, EqualLimitsHoldThePointerAtTheStart)
{
    auto dial = dial210();
    dial->SetRaw(512);
    dial->SetLow(500);
    dial->SetHigh(500);
    EXPECT_EQ(dial->CountScale(), 0.0);
    dial->SetRaw(700);
    EXPECT_EQ(dial->RawData(), 0);
    EXPECT_EQ(dial->TipX(), 0);
    EXPECT_EQ(dial->TipY(), 85);
}

TEST(TEightCoilDisplay, BallMovesWithTheValue)
{
    auto dial = dial210();
    dial->SetDisplayType(TEightCoilDisplay::TBall);
    EXPECT_EQ(dial->Degrees(), 0);
    const QImage &p = dial->Picture();
    // Centred on the tip, 85 above the centre, radius 23.
    EXPECT_EQ(p.pixel(105, 20), Black);
    EXPECT_EQ(p.pixel(105 + 22, 20), Black);
    // A needle at 0 degrees would pass through this pixel, so white here shows that the ball
    // replaces the needle.
    EXPECT_EQ(p.pixel(105, 60), White);
    dial->SetRaw(512);
    // The ball's old place must be cleared: its centre moves from row 105 - 85 = 20 to row 105 +
    // 85 = 190.
    EXPECT_EQ(p.pixel(105, 20), White);
    EXPECT_EQ(p.pixel(105, 190), Black);
}

TEST(TEightCoilDisplay, EndTickOnlyWhenRangeIsNot4096)
{
    // Built without dial210(), which sets a range of 360: this test needs the range a new dial
    // starts with, and that one has no blue end tick.
    auto dial = std::make_unique<TEightCoilDisplay>();
    dial->resize(210, 210);
    dial->Resize();
    const QRgb blue = rgb(ColorValue::Blue);
    int bluePixels = 0;
    for (int y = 0; y < 210; ++y)
        for (int x = 0; x < 210; ++x)
            bluePixels += dial->Picture().pixel(x, y) == blue;
    EXPECT_EQ(bluePixels, 0);
    dial->SetRange(90);
    // The picture is repainted by hand here. A range of 90 degrees from the top ends at 3 o'clock,
    // and column 200 is radius 95, within the tick's 91 to 100.
    dial->Paint();
    EXPECT_EQ(dial->Picture().pixel(200, 105), blue);
}

TEST(TEightCoilDisplay, KeepsItselfSquare)
{
    TEightCoilDisplay dial;
    EXPECT_EQ(dial.size(), QSize(50, 50));
    dial.resize(120, 80);
    dial.Resize();
    // The dial resizes itself: 120 x 80 becomes 120 x 120 and the picture follows. Below that
    // there is a smallest side, so 10 x 20 gives 50.
    EXPECT_EQ(dial.size(), QSize(120, 120));
    EXPECT_EQ(dial.Picture().size(), QSize(120, 120));
    EXPECT_EQ(DialGeometry::squareSide(10, 20), 50);
}

} // namespace
