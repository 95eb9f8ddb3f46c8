// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupBar.h"

namespace AutoSetupBar {

namespace {

// Places the live line, skips redraws within two pixels and picks its colour by the activator
// range.
constexpr int StillPixels = 2;

} // namespace

int lineX(qint32 position, int positionSpan, bool isRotary, int barWidth)
{
    // Multiplied in 64 bits against overflow: position 250 of span 1000 on 440 pixels gives 110,
    // or 330 when linear.
    int x = int(qint64(barWidth) * position / positionSpan);
    if (!isRotary)
        x += barWidth / 2;
    return x;
}

bool needsRedraw(int x, int lastBarX)
{
    return lastBarX < x - StillPixels || lastBarX > x + StillPixels;
}

int lineColour(qint32 position, int activatorRangeMin, int activatorRangeMax)
{
    if (position > activatorRangeMax || position < activatorRangeMin)
        return OutOfRangeColour;
    return InRangeColour;
}

} // namespace AutoSetupBar
