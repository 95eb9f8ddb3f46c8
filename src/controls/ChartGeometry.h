// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Strip-chart arithmetic that needs no window: where the zero line lies,
/// how many pixels a value spans, where a step's band ends.
class ChartGeometry
{
public:
    /// Pixel heights are held within this distance so that a value far off
    /// the scale (or a scale of 0) still converts to a defined integer; the
    /// drawing clips it, and no visible pixel changes.
    static constexpr int FarOutside = 1 << 30;

    /// Rows between the bottom edge and the zero line.
    static int zeroOffset(int height, bool axisCentre) { return axisCentre ? height / 2 : 1; }

    /// trunc(value / fullScale x span), the quotient taken first.
    static int pixelHeight(int span, double value, double fullScale);

    /// Right edge (exclusive) of the band of the newest finished step, with
    /// stepsTaken steps drawn since the chart was cleared: the rightmost band
    /// once the trace is full, else the trace grows from the left.
    static int bandRight(bool full, int right, int stepSize, int bandCount, int stepsTaken);

    /// The first vertical grid line of a redraw that keeps the grid where
    /// the scrolling left it: the next line is due at right + gridPhase.
    static int firstGridX(int right, int gridPhase, int gridSize);

    /// value raised to a multiple of granule: value itself when it is one or
    /// granule is 0, else (value / granule + 1) x granule with the division
    /// truncating towards zero; held within the integer range.
    static int roundUp(int value, int granule);
};
