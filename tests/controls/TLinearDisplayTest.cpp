// SPDX-License-Identifier: GPL-3.0-or-later
#include "BarGeometry.h"
#include "ColorValue.h"
#include "ControlPixels.h"
#include "TLinearDisplay.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <set>

namespace {

/// Columns of the strip that hold anything but white, on the marker's rows.
std::set<int> markedColumns(const TLinearDisplay &display)
{
    // Looks at the whole strip and not only at the marker's rows, so a stray pixel anywhere adds
    // its column to the result.
    std::set<int> columns;
    const QImage &strip = display.BarImage();
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (strip.pixel(x, y) != White)
                columns.insert(x);
    return columns;
}

/// The marker at x: columns x-1..x+1, rows 5..34, in the given colour.
void expectMarkerAt(const TLinearDisplay &display, int x, int colour = ColorValue::Black)
{
    // The sets must be equal, so this also fails when a marker at an earlier position was not
    // erased.
    EXPECT_EQ(markedColumns(display), (std::set<int>{x - 1, x, x + 1}));
    const QImage &strip = display.BarImage();
    const QRgb ink = ColorValue::toRgb(colour);
    for (int column = x - 1; column <= x + 1; ++column) {
        EXPECT_EQ(strip.pixel(column, 4), White) << column;
        EXPECT_EQ(strip.pixel(column, 5), ink) << column;
        EXPECT_EQ(strip.pixel(column, 34), ink) << column;
        EXPECT_EQ(strip.pixel(column, 35), White) << column;
    }
}

// --- Edge cases of the bar display, one row each --------------------------

void setBar0AfterConstructionDrawsTheMarker()
{
    TLinearDisplay display;
    EXPECT_EQ(display.size(), QSize(490, 73));
    EXPECT_EQ(display.BarImage().size(), QSize(440, 40));
    EXPECT_TRUE(markedColumns(display).empty());
    // Bar already holds 0, but nothing shows it yet: the first reading is drawn.
    display.SetBar(0);
    EXPECT_EQ(display.Bar(), 0);
    // 3 is the marker position for the low end of the scale, so the marker takes columns 2 to 4
    // and stays inside the strip.
    expectMarkerAt(display, 3);
}

// The marker has 434 columns of travel starting at 3, so the middle of 0 to 100 is 3 + 50 * 434 /
// 100 = 220.
void setBar50DrawsAt220()
{
    TLinearDisplay display;
    display.SetBar(50);
    EXPECT_EQ(display.Bar(), 50);
    expectMarkerAt(display, 220);
}

void setBar73OnMinus120To120DrawsAt352()
{
    TLinearDisplay display;
    display.SetMaximum(120);
    display.SetMinimum(-120);
    display.SetBar(73);
    // 73 lies 193 above the minimum on a scale of 240: 3 + 193 * 434 / 240 is 352.
    expectMarkerAt(display, 352);
}

void setBar121LeavesTheMarker()
{
    TLinearDisplay display;
    display.SetMaximum(120);
    display.SetMinimum(-120);
    display.SetBar(73);
    // A value past the maximum is refused, not held at the limit: the bar keeps 73 and the marker
    // does not go to the end.
    display.SetBar(121);
    EXPECT_EQ(display.Bar(), 73);
    expectMarkerAt(display, 352);
}

void refusedLimitsChangeNothing()
{
    TLinearDisplay display;
    // A minimum has to be below the present maximum, and 100 equals it. The maximum of -5 below
    // fails the same way against the minimum of 0.
    display.SetMinimum(100);
    display.SetMaximum(-5);
    EXPECT_EQ(display.Minimum(), 0);
    EXPECT_EQ(display.Maximum(), 100);
}

void widerLimitsMaximumFirst()
{
    TLinearDisplay display;
    display.SetMaximum(1024);
    display.SetMinimum(-1024);
    EXPECT_EQ(display.Minimum(), -1024);
    EXPECT_EQ(display.Maximum(), 1024);
}

// Either order works from the starting limits 0 to 100, because -1024 is below 100 and 1024 is
// above 0; each step leaves a valid pair.
void widerLimitsMinimumFirst()
{
    TLinearDisplay display;
    display.SetMinimum(-1024);
    display.SetMaximum(1024);
    EXPECT_EQ(display.Minimum(), -1024);
    EXPECT_EQ(display.Maximum(), 1024);
}

void emptyMiddleCaptionCentredOn245()
{
    TLinearDisplay display;
    display.SetMiddleLabel(QString());
    const auto *label = display.findChild<QLabel *>(QStringLiteral("MiddleLabel"));
    // ASSERT returns from this function at once, so the label is not dereferenced when the name is
    // not found. The lookup makes the object name something the display must keep.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(display.GetMiddleLabel(), QString());
    EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(label->x(), 245 - label->width() / 2);
    EXPECT_EQ(label->y(), 52);
}

struct BarEdgeCase {
    const char *label;
    // Builds its own display, so no limits or reading carry over from one row to the next.
    void (*check)();
};

class TLinearDisplayEdgeCases : public ::testing::TestWithParam<BarEdgeCase>
{
};

TEST_P(TLinearDisplayEdgeCases, Hold)
{
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(
    Bar, TLinearDisplayEdgeCases,
    ::testing::Values(BarEdgeCase{"SetBar0AfterConstructionDrawsTheMarker", setBar0AfterConstructionDrawsTheMarker},
                      BarEdgeCase{"SetBar50DrawsAt220", setBar50DrawsAt220},
                      BarEdgeCase{"SetBar73OnMinus120To120DrawsAt352", setBar73OnMinus120To120DrawsAt352},
                      BarEdgeCase{"SetBar121LeavesTheMarker", setBar121LeavesTheMarker},
                      BarEdgeCase{"RefusedLimitsChangeNothing", refusedLimitsChangeNothing},
                      BarEdgeCase{"WiderLimitsMaximumFirst", widerLimitsMaximumFirst},
                      BarEdgeCase{"WiderLimitsMinimumFirst", widerLimitsMinimumFirst},
                      BarEdgeCase{"EmptyMiddleCaptionCentredOn245", emptyMiddleCaptionCentredOn245}),
    [](const auto &info) { return std::string(info.param.label); });

// One of the three captions, with its setter and getter as pointers to members so that a single
// test body can call them. The centre is the column in the display on which the text must stay
// centred.
struct CaptionCase {
    const char *label;
    void (TLinearDisplay::*set)(const QString &);
    QString (TLinearDisplay::*get)() const;
    const char *objectName;
    int centre;
};

class TLinearDisplayCaptions : public ::testing::TestWithParam<CaptionCase>
{
};

TEST_P(TLinearDisplayCaptions, SizeToTheirTextAndStayCentred)
{
    const CaptionCase &c = GetParam();
    TLinearDisplay display;
    const auto *label = display.findChild<QLabel *>(QLatin1String(c.objectName));
    ASSERT_NE(label, nullptr);
    // Two texts of different width, one after the other on the same label, so the position has to
    // be worked out again for each and not only once.
    for (const QString &text : {QStringLiteral("0.00 V"), QStringLiteral("A much longer caption")}) {
        (display.*c.set)(text);
        EXPECT_EQ((display.*c.get)(), text);
        EXPECT_EQ(label->width(), label->sizeHint().width());
        EXPECT_EQ(label->x(), c.centre - label->width() / 2);
        EXPECT_EQ(label->y(), 52);
    }
}

// The outer centres are the ends of the strip, which starts at 24 and is 440 wide: 24 + 440 = 464.
// The middle one is half of the display's width, 490 / 2 = 245.
INSTANTIATE_TEST_SUITE_P(
    Captions, TLinearDisplayCaptions,
    ::testing::Values(CaptionCase{"Left", &TLinearDisplay::SetLeftLabel, &TLinearDisplay::GetLeftLabel, "LeftLabel", 24},
                      CaptionCase{"Middle", &TLinearDisplay::SetMiddleLabel, &TLinearDisplay::GetMiddleLabel,
                                  "MiddleLabel", 245},
                      CaptionCase{"Right", &TLinearDisplay::SetRightLabel, &TLinearDisplay::GetRightLabel,
                                  "RightLabel", 464}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(TLinearDisplay, NewCaptionsAreLeftMiddleRight)
{
    TLinearDisplay display;
    EXPECT_EQ(display.GetLeftLabel(), QStringLiteral("Left"));
    EXPECT_EQ(display.GetMiddleLabel(), QStringLiteral("Middle"));
    EXPECT_EQ(display.GetRightLabel(), QStringLiteral("Right"));
}

TEST(TLinearDisplay, MarkerRunsFrom3To437AndTakesBarColor)
{
    // The ends are held 3 columns in from both sides of the 440, so a marker three columns wide is
    // never cut off.
    EXPECT_EQ(BarGeometry::markerX(0, 0, 100, 440), 3);
    EXPECT_EQ(BarGeometry::markerX(100, 0, 100, 440), 437);
    TLinearDisplay display;
    display.setBarColor(ColorValue::Blue);
    display.SetBar(100);
    expectMarkerAt(display, 437, ColorValue::Blue);
}

TEST(TLinearDisplay, LimitChangeMovesTheShownMarker)
{
    TLinearDisplay display;
    display.SetBar(50);
    // No SetBar follows, so the change of limit itself must redraw the value 50 at its new place.
    display.SetMaximum(200);
    expectMarkerAt(display, BarGeometry::markerX(50, 0, 200, 440));
    // Off the new scale it goes; the next value inside brings it back.
    display.SetMinimum(60);
    // The value 50 is now below the minimum, so the marker is taken away instead of being held at
    // the edge.
    EXPECT_TRUE(markedColumns(display).empty());
    display.SetBar(130);
    expectMarkerAt(display, BarGeometry::markerX(130, 60, 200, 440));
}

/// The limits of a graph run: -scale..scale, set as the page sets them.
void runLimits(TLinearDisplay &display, int scale)
{
    display.SetMinimum(-scale);
    display.SetMaximum(scale);
}

// A sequence of calls and the place where it must leave the marker. The lambdas capture nothing,
// which lets them convert to the plain function pointer.
struct ShownReadingCase {
    const char *label;
    void (*steps)(TLinearDisplay &);
    /// Where the marker of the last reading stands.
    int x;
};

// Lets googletest print a failing row by its label; without it the bytes of the struct would be
// printed. It has to stay in the namespace of the struct to be found.
std::ostream &operator<<(std::ostream &os, const ShownReadingCase &c)
{
    return os << c.label;
}

class TLinearDisplayShownReadings : public ::testing::TestWithParam<ShownReadingCase>
{
};

TEST_P(TLinearDisplayShownReadings, AReadingInsideTheLimitsShowsItsMarker)
{
    TLinearDisplay display;
    GetParam().steps(display);
    expectMarkerAt(display, GetParam().x);
}

INSTANTIATE_TEST_SUITE_P(
    Bar, TLinearDisplayShownReadings,
    ::testing::Values(
        // A sensor at rest at 0 from the first data line of the first run on.
        ShownReadingCase{"RestingAtZeroFromTheFirstRun",
                         [](TLinearDisplay &d) {
                             // Zero is the middle of -120 to 120, so the marker belongs at 220.
                             // The display holds 0 from the start, so a SetBar that skips equal
                             // values must still draw the first one.
                             runLimits(d, 120);
                             d.SetBar(0);
                             d.SetBar(0);
                         },
                         220},
        // Three runs with the activator at rest at 73: the second run's
        // scale leaves it outside, the third brings it back inside.
        ShownReadingCase{"RunsOfScale120Then60Then120",
                         [](TLinearDisplay &d) {
                             // At scale 60 the reading 73 is refused and the marker goes, while
                             // the bar still holds 73 from the first run. In the third run the
                             // same 73 arrives again and must be shown, although it equals the
                             // held value.
                             for (const int scale : {120, 60, 120}) {
                                 runLimits(d, scale);
                                 d.SetBar(73);
                                 d.SetBar(73);
                             }
                         },
                         352},
        ShownReadingCase{"LimitsNarrowedPastTheReadingThenWidenedAgain",
                         [](TLinearDisplay &d) {
                             // Only one reading is given. The marker goes when the minimum passes
                             // 50, and must return by the limit change alone when the minimum is 0
                             // again.
                             d.SetBar(50);
                             d.SetMinimum(60);
                             d.SetMinimum(0);
                         },
                         220}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(TLinearDisplay, LimitChangeBeforeAnyValueDrawsNoMarker)
{
    TLinearDisplay display;
    display.SetMaximum(1024);
    display.SetMinimum(-1024);
    // The held value 0 lies inside the new limits, but it is not a reading, so a change of limits
    // must not draw it.
    EXPECT_TRUE(markedColumns(display).empty());
}

TEST(TLinearDisplay, ShowsTheStripWhereItLies)
{
    TLinearDisplay display;
    display.SetBar(50);
    const QImage shown = display.grab().toImage();
    // The strip lies at (24, 8) in the control, so its column 220 appears at 244. Its row 20 is
    // within the marker's rows 5 to 34, and column 100 is plain strip.
    EXPECT_EQ(shown.pixelColor(24 + 220, 8 + 20), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(24 + 100, 8 + 20), QColor(Qt::white));
}

} // namespace
