// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Computes the dial's layout and converts between values, angles and pixels, with no stored state.
// An output value passes through rawCount, using the factor from countScale, while angles from
// pointerAngle or markerAngle are in the radians that pointAt expects.
int DialGeometry::squareSide(int width, int height)
{
    return std::max({width, height, 50});
}

DialGeometry::Sizes DialGeometry::sizes(int width)
{
    // A width of 200 gives centre 100, needle radius 80 and ball radius 22.
    return {width / 2, width / 2, width / 2 - 20, (width - 20) / 8};
}

QPoint DialGeometry::pointAt(int centreX, int centreY, double t, double radius)
{
    return {centreX + int(std::trunc(std::sin(t) * radius)), centreY - int(std::trunc(std::cos(t) * radius))};
}

double DialGeometry::pointerAngle(double shiftAngle, double rangeTurns, int degrees)
{
    double t = shiftAngle + rangeTurns * (degrees * std::numbers::pi / 180.0);
    // One turn is added at most, so an angle below -2 pi stays negative.
    if (t < 0)
        t += 2 * std::numbers::pi;
    return t;
}

double DialGeometry::markerAngle(double value, Units units)
{
    switch (units) {
    case Counts:
        // 4096 counts are a quarter turn: 90 degrees, or pi / 2.
        return value * 360.0 / CountsPerTurn * std::numbers::pi / 180.0;
    case DegreeUnits:
        return value * std::numbers::pi / 180.0;
    case Radians:
        break;
    }
    return value;
}

QPoint DialGeometry::textCorner(double degrees, QPoint anchor, QSize text)
{
    // In this quadrant the anchor is the text's bottom-left corner, so the letter extends up and
    // right.
    if (degrees <= 90)
        return {anchor.x(), anchor.y() - text.height()};
    if (degrees <= 180)
        return anchor;
    if (degrees <= 270)
        return {anchor.x() - text.width(), anchor.y()};
    return {anchor.x() - text.width(), anchor.y() - text.height()};
}

double DialGeometry::countScale(int low, int high)
{
    if (low == high)
        return 0.0;
    return double(RawSpan) / (high - low);
}

int DialGeometry::rawCount(int value, int offset, int low, int high, double countScale)
{
    // Widened first so that the sum cannot overflow before it is limited.
    qint64 v = qint64(value) + offset;
    if (v < low)
        v = low;
    if (v > high)
        v = high;
    // With limits 0..100 the scale is 10.24, so 50 becomes 512.
    return int(std::trunc(double(v - low) * countScale));
}
