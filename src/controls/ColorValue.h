// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRgb>

/// Colours as the painted controls keep them: a 24-bit integer with red in
/// the lowest byte, then green, then blue. Callers hand these values to the
/// controls unchanged; this class turns them into Qt's forms at the pixel.
class ColorValue
{
public:
    static constexpr int Black = 0x000000;
    static constexpr int Red = 0x0000FF;
    static constexpr int Green = 0x008000;
    static constexpr int Lime = 0x00FF00;
    static constexpr int Yellow = 0x00FFFF;
    static constexpr int Gray = 0x808080;
    static constexpr int Silver = 0xC0C0C0;
    static constexpr int Blue = 0xFF0000;
    static constexpr int White = 0xFFFFFF;

    /// The opaque pixel value of a Format_RGB32 image for the colour.
    static constexpr QRgb toRgb(int value)
    {
        return 0xFF000000u | (QRgb(value & 0xFF) << 16) | (QRgb(value) & 0xFF00u) | (QRgb(value >> 16) & 0xFFu);
    }
    static QColor toQColor(int value) { return QColor::fromRgb(toRgb(value)); }
    /// The integer form of a Qt colour; alpha is dropped.
    static constexpr int fromRgb(QRgb rgb) { return int(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16)); }
    static int fromQColor(const QColor &color) { return fromRgb(color.rgb()); }
};
