// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/// Where and in which colour the Auto Setup poll draws the live position on
/// SimBar, and when it need not draw at all.
namespace AutoSetupBar {

constexpr int Width = 440;
/// Line colours as 24-bit values, red in the lowest byte.
constexpr int InRangeColour = 0xFF0000;    ///< blue
constexpr int OutOfRangeColour = 0x0000FF; ///< red

/// The line's x: barWidth × position / positionSpan, truncated toward zero,
/// plus half the width for a linear sensor, whose position 0 is the centre.
/// positionSpan is the model's PositionSpan, never 0.
int lineX(qint32 position, int positionSpan, bool isRotary, int barWidth = Width);

/// False while x lies within 2 pixels of the line drawn last, so that a
/// steady activator costs no drawing.
bool needsRedraw(int x, int lastBarX);

/// Blue within the model's activator range (both ends included), red
/// outside it.
int lineColour(qint32 position, int activatorRangeMin, int activatorRangeMax);

} // namespace AutoSetupBar
