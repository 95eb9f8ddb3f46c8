// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>

/// Dial arithmetic that needs no window. Angles are radians from 12 o'clock,
/// growing clockwise; y grows downwards on the screen.
class DialGeometry
{
public:
    struct Sizes {
        int CentreX = 0;
        int CentreY = 0;
        int NeedleRadius = 0;
        int BallRadius = 0;
    };

    /// Marker angle units.
    enum Units { Counts = 0, DegreeUnits = 1, Radians = 2 };

    static constexpr int CountsPerTurn = 16384;
    static constexpr int RawSpan = 1024;

    /// The dial keeps itself square: the larger side, at least 50.
    static int squareSide(int width, int height);
    static Sizes sizes(int width);
    /// The pixel at angle t and radius r from the centre.
    static QPoint pointAt(int centreX, int centreY, double t, double radius);
    /// Angle of the pointer for Degrees (0..360) spread over the range.
    static double pointerAngle(double shiftAngle, double rangeTurns, int degrees);
    static double markerAngle(double value, Units units);
    /// Top-left corner for a switch letter of the given size whose anchor is
    /// at the angle (in degrees) on the letter circle: always outside the
    /// tick, away from the dial.
    static QPoint textCorner(double degrees, QPoint anchor, QSize text);
    /// Raw counts per output count; 0 when the limits are equal, which holds
    /// the pointer at the start of the range instead of dividing by zero.
    static double countScale(int low, int high);
    /// RawData for a raw output value: offset added, held to low..high,
    /// scaled onto 0..1024.
    static int rawCount(int value, int offset, int low, int high, double countScale);
};
