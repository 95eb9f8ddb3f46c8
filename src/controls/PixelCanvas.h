// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

/// The few drawing primitives the painted controls need, written straight
/// into a Format_RGB32 image so that every control hits exactly the pixels
/// its geometry names. Everything is clipped to the image.
///
/// Rectangles are (left, top, right, bottom) with right and bottom exclusive:
/// a fill covers columns left..right-1 and rows top..bottom-1.
///
/// Lines follow Bresenham's rule: one pixel per step along the longer axis,
/// the other coordinate is the exact value rounded to the nearest pixel (a
/// half rounds away from the start). The start pixel is drawn, the end pixel
/// is not, so joined segments never draw their shared point twice. A wider
/// line repeats each pixel across the shorter axis, centred on the line.
class PixelCanvas
{
public:
    explicit PixelCanvas(QImage &image);
    /// Draws into columns left..left+width-1 of image as if they were a
    /// whole image of that width: coordinates start at left, and everything
    /// is clipped to those columns.
    PixelCanvas(QImage &image, int left, int width);

    void fillRect(int left, int top, int right, int bottom, QRgb color);
    void line(int x0, int y0, int x1, int y1, QRgb color, int width = 1);
    /// Copies the source rectangle so that its top-left pixel lands at
    /// (toX, toY); source and target may overlap (the chart scrolls in place).
    void copyRect(int left, int top, int right, int bottom, int toX, int toY);
    /// An ellipse inside the box (right and bottom exclusive): the outline in
    /// pen, the inside in brush. A pixel belongs to it when its centre lies
    /// inside the ellipse inscribed in the box; the outline is every such
    /// pixel with a neighbour outside.
    void ellipse(int left, int top, int right, int bottom, QRgb pen, QRgb brush);
    void ellipse(int left, int top, int right, int bottom, QRgb color) { ellipse(left, top, right, bottom, color, color); }

private:
    void put(int x, int y, QRgb color);
    void span(int x0, int x1, int y, QRgb color);

    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
};
