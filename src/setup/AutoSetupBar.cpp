// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupBar.h"

namespace AutoSetupBar {

namespace {

// Plain arithmetic for the live position line: it orients the position, places and colours the
// line, and tells when it has moved enough to redraw.
constexpr qint32 FullTurn = 16384;
constexpr int StillPixels = 2;

} // namespace

qint32 orientedPosition(qint32 parsed, bool rotaryReversed)
{
    // Unsigned, so that the subtraction wraps instead of overflowing; 4096 becomes 12288.
    return rotaryReversed ? qint32(quint32(FullTurn) - quint32(parsed)) : parsed;
}

int lineX(qint32 position, int positionSpan, bool isRotary, int barWidth)
{
    // Multiplied in 64 bits before dividing: 440 × 4096 / 16384 gives 110.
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
