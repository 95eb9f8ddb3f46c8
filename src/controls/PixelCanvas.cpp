// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

/// Columns of one row of an ellipse inside a box; empty when first > last.
struct RowSpan {
    int first = 0;
    int last = -1;
    bool contains(int x) const { return x >= first && x <= last; }
};

// Tests the row at its centre, y + 0.5, and turns the half width there into whole columns. For the
// box 0, 0, 4, 4, row 0 has dy -0.75 and half about 1.32 around column 1.5, giving columns 1..2;
// row 1 gives 0..3.
RowSpan ellipseRow(int left, int top, int right, int bottom, int y)
{
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    const double centreX = (left + right) / 2.0 - 0.5; // in pixel indexes
    const double dy = (y + 0.5 - (top + bottom) / 2.0) / ry;
    const double v = dy * dy;
    // Rows outside the box yield an empty span; ellipse() relies on this when it asks for the rows
    // above the top and below the bottom.
    if (y < top || y >= bottom || v > 1.0)
        return {};
    const double half = rx * std::sqrt(1.0 - v);
    return {int(std::ceil(centreX - half)), int(std::floor(centreX + half))};
}

} // namespace

PixelCanvas::PixelCanvas(QImage &image)
    : PixelCanvas(image, 0, image.width())
{
}

PixelCanvas::PixelCanvas(QImage &image, int left, int width)
{
    Q_ASSERT(image.isNull() || image.format() == QImage::Format_RGB32);
    Q_ASSERT(left >= 0 && width >= 0 && left + width <= std::max(image.width(), 0));
    if (!image.isNull()) {
        m_bits = image.bits() + left * qsizetype(sizeof(QRgb)); // detaches once, here, not per pixel
        m_stride = image.bytesPerLine();
        m_width = width;
        m_height = image.height();
    }
}

void PixelCanvas::put(int x, int y, QRgb color)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    reinterpret_cast<QRgb *>(m_bits + y * m_stride)[x] = color;
}

// Both ends are inclusive here, unlike a rectangle's right edge, hence the right - 1 in fillRect()
// and the + 1 for std::fill.
void PixelCanvas::span(int x0, int x1, int y, QRgb color)
{
    if (y < 0 || y >= m_height)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width - 1);
    if (x0 > x1)
        return;
    QRgb *row = reinterpret_cast<QRgb *>(m_bits + y * m_stride);
    std::fill(row + x0, row + x1 + 1, color);
}

void PixelCanvas::fillRect(int left, int top, int right, int bottom, QRgb color)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, m_height);
    left = std::max(left, 0);
    right = std::min(right, m_width);
    if (top >= bottom || left >= right)
        return;
    // Clipped once: a scrolling chart fills a column a pixel wide at every
    // step, where a call per row would cost more than the pixels.
    uchar *rowBits = m_bits + top * m_stride + left * qsizetype(sizeof(QRgb));
    const int width = right - left;
    for (int y = top; y < bottom; ++y, rowBits += m_stride) {
        QRgb *row = reinterpret_cast<QRgb *>(rowBits);
        if (width == 1)
            *row = color;
        else
            std::fill(row, row + width, color);
    }
}

void PixelCanvas::line(int x0, int y0, int x1, int y1, QRgb color, int width)
{
    const qint64 dx = qint64(x1) - x0;
    const qint64 dy = qint64(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const qint64 steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0 || m_bits == nullptr)
        return;
    const qint64 majorSign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const qint64 minorDelta = xMajor ? dy : dx;
    const qint64 major0 = xMajor ? x0 : y0;
    const qint64 minor0 = xMajor ? y0 : x0;
    const qint64 majorLimit = xMajor ? m_width : m_height;

    // Only the steps whose major coordinate falls inside the image are
    // walked, so a value far off the scale costs no more than one in range.
    qint64 first = 0;
    qint64 last = steps - 1;
    if (majorSign > 0) {
        first = std::max<qint64>(first, -major0);
        last = std::min<qint64>(last, majorLimit - 1 - major0);
    } else {
        first = std::max<qint64>(first, major0 - (majorLimit - 1));
        last = std::min<qint64>(last, major0);
    }
    const int low = -(std::max(width, 1) - 1) / 2;
    const int high = std::max(width, 1) / 2;
    if (first > last)
        return;
    if (minorDelta == 0 && xMajor) {
        // A horizontal line (the chart's grid rows and zero axis): the same
        // rows at every step, filled a row at a time.
        const qint64 from = major0 + majorSign * first;
        const qint64 to = major0 + majorSign * last;
        const qint64 top = std::max<qint64>(minor0 + low, 0);
        const qint64 bottom = std::min<qint64>(minor0 + high, m_height - 1);
        for (qint64 y = top; y <= bottom; ++y)
            span(int(std::min(from, to)), int(std::max(from, to)), int(y), color);
        return;
    }
    if (minorDelta == 0 && width <= 1) {
        // A vertical line one pixel wide (the axes, the grid's columns).
        if (minor0 < 0 || minor0 >= m_width)
            return;
        const qint64 from = std::min(major0 + majorSign * first, major0 + majorSign * last);
        const qint64 to = std::max(major0 + majorSign * first, major0 + majorSign * last);
        uchar *pixel = m_bits + from * m_stride + minor0 * qsizetype(sizeof(QRgb));
        for (qint64 y = from; y <= to; ++y, pixel += m_stride)
            *reinterpret_cast<QRgb *>(pixel) = color;
        return;
    }
    for (qint64 i = first; i <= last; ++i) {
        const qint64 offset = minorDelta == 0 ? 0 : (2 * i * std::llabs(minorDelta) + steps) / (2 * steps);
        const qint64 minor = minor0 + (minorDelta < 0 ? -offset : offset);
        const int major = int(major0 + majorSign * i);
        if (minor + high < 0 || minor + low >= (xMajor ? m_height : m_width))
            continue;
        if (xMajor) {
            // Only the part of a wide pen that falls inside the image.
            const qint64 first = std::max<qint64>(minor + low, 0);
            const qint64 last = std::min<qint64>(minor + high, m_height - 1);
            for (qint64 y = first; y <= last; ++y)
                put(major, int(y), color);
        } else {
            span(int(std::max<qint64>(minor + low, -1)), int(std::min<qint64>(minor + high, m_width)), major, color);
        }
    }
}

void PixelCanvas::copyRect(int left, int top, int right, int bottom, int toX, int toY)
{
    int width = right - left;
    int height = bottom - top;
    if (left < 0) { toX -= left; width += left; left = 0; }
    if (top < 0) { toY -= top; height += top; top = 0; }
    if (toX < 0) { left -= toX; width += toX; toX = 0; }
    if (toY < 0) { top -= toY; height += toY; toY = 0; }
    width = std::min({width, m_width - left, m_width - toX});
    height = std::min({height, m_height - top, m_height - toY});
    if (width <= 0 || height <= 0)
        return;
    const size_t bytes = size_t(width) * sizeof(QRgb);
    const auto copyRow = [&](int row) {
        uchar *to = m_bits + (toY + row) * m_stride + toX * qsizetype(sizeof(QRgb));
        const uchar *from = m_bits + (top + row) * m_stride + left * qsizetype(sizeof(QRgb));
        // The chart carries a column a pixel wide along at every step.
        if (width == 1)
            *reinterpret_cast<QRgb *>(to) = *reinterpret_cast<const QRgb *>(from);
        else
            std::memmove(to, from, bytes);
    };
    // Rows moving down are copied bottom-up so none is overwritten unread.
    if (toY > top) {
        for (int row = height - 1; row >= 0; --row)
            copyRow(row);
    } else {
        for (int row = 0; row < height; ++row)
            copyRow(row);
    }
}

void PixelCanvas::ellipse(int left, int top, int right, int bottom, QRgb pen, QRgb brush)
{
    // An empty box must stop here, because a zero height would make ellipseRow() divide by zero.
    if (right <= left || bottom <= top || m_bits == nullptr)
        return;
    const int firstRow = std::max(top, 0);
    const int lastRow = std::min(bottom, m_height) - 1;
    for (int y = firstRow; y <= lastRow; ++y) {
        const RowSpan row = ellipseRow(left, top, right, bottom, y);
        if (row.first > row.last)
            continue;
        const RowSpan above = ellipseRow(left, top, right, bottom, y - 1);
        const RowSpan below = ellipseRow(left, top, right, bottom, y + 1);
        span(row.first, row.last, y, brush);
        put(row.first, y, pen);
        put(row.last, y, pen);
        // Where the rows above or below are narrower, this row is the edge.
        const int innerFirst = std::max(above.first, below.first);
        const int innerLast = std::min(above.last, below.last);
        // In the 4 x 4 box, row 1 spans 0..3 and the row above it 1..2, so columns 0 and 3 get the
        // pen. Row 0 has an empty row above, so the inner range is empty and the whole row is
        // outline.
        if (innerFirst > innerLast) {
            span(row.first, row.last, y, pen);
        } else {
            span(row.first, std::min(innerFirst - 1, row.last), y, pen);
            span(std::max(innerLast + 1, row.first), row.last, y, pen);
        }
    }
}
