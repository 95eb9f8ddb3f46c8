// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Linear-display arithmetic that needs no window.
class BarGeometry
{
public:
    /// Column of the marker for value on a strip of stripWidth pixels that
    /// shows minimum..maximum: 3 pixels in from either end. A value far
    /// outside the limits is held far outside the strip.
    static int markerX(int value, int minimum, int maximum, int stripWidth);
    /// Left edge of a label of the given width centred on x.
    static int labelLeft(int centreX, int labelWidth) { return centreX - labelWidth / 2; }
};
