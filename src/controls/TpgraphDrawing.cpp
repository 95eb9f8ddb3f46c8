// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing into the chart's picture: clearing it, the grid and axes, the
// scrolling and each step's points, and the redraw from History.
#include "Tpgraph.h"

#include "ChartGeometry.h"
#include "ColorValue.h"

#include <algorithm>
#include <climits>

void Tpgraph::Initialize(int firstGridX)
{
    m_zeroOffset = ChartGeometry::zeroOffset(height(), m_axisCentre);
    if (m_pictureSize != size()) {
        m_pictureSize = size();
        // Room for the picture to slide its own width before it moves back.
        m_canvas = width() > 0 && height() > 0 ? QImage(2 * width(), height(), QImage::Format_RGB32) : QImage();
    }
    m_offset = 0;
    m_pictureRect = {0, 0, m_pictureSize.width() - 1, m_pictureSize.height()};
    const Rect &pr = m_pictureRect;

    PixelCanvas canvas = picture();
    // The last column too: with the right axis off it would otherwise keep
    // whatever the picture held before.
    canvas.fillRect(0, 0, m_pictureSize.width(), pr.Bottom, ColorValue::toRgb(m_backColor));
    if (m_gridlines) {
        drawGridRows(0, pr.Right);
        const QRgb fore = ColorValue::toRgb(m_foreColor);
        qint64 x = firstGridX;
        for (; x < pr.Right; x += m_gridSize)
            canvas.line(int(x), 0, int(x), pr.Bottom, fore);
        m_gridPhase = int(std::min<qint64>(x - pr.Right, INT_MAX));
    }
    DrawAxes();

    m_bandRect = {pr.Right - m_stepSize, 0, pr.Right, pr.Bottom};
}

PixelCanvas Tpgraph::picture()
{
    return m_canvas.isNull() ? PixelCanvas(m_canvas) : PixelCanvas(m_canvas, m_offset, m_pictureSize.width());
}

void Tpgraph::drawGridRows(int left, int right)
{
    PixelCanvas canvas = picture();
    const QRgb fore = ColorValue::toRgb(m_foreColor);
    const int bottom = m_pictureRect.Bottom;
    // Counted from ZeroOffset below the top edge, as the zero axis is from
    // the bottom; the two meet for a centred axis of even height.
    // A row of the grid is the line from left to right, the end pixel not
    // drawn: a fill a pixel high, without a line's stepping at every row
    // of every scrolling step.
    for (qint64 y = m_zeroOffset; y < bottom; y += m_gridSize)
        canvas.fillRect(left, int(y), right, int(y) + 1, fore);
    for (qint64 y = qint64(m_zeroOffset) - m_gridSize; y > 0; y -= m_gridSize)
        canvas.fillRect(left, int(y), right, int(y) + 1, fore);
}

void Tpgraph::DrawAxes()
{
    drawAxesFrom(0);
}

void Tpgraph::drawAxesFrom(int left)
{
    PixelCanvas canvas = picture();
    const Rect &pr = m_pictureRect;
    if (m_axislines) {
        const QRgb axis = ColorValue::toRgb(m_axisColor);
        canvas.line(0, 0, 0, pr.Bottom, axis);
        const int zeroY = height() - m_zeroOffset;
        canvas.line(std::clamp(left, 0, std::max(pr.Right, 0)), zeroY, pr.Right, zeroY, axis);
    }
    if (m_rightYAxislines)
        canvas.line(pr.Right, 0, pr.Right, pr.Bottom, ColorValue::toRgb(m_rightYAxisColor));
}

void Tpgraph::ScrollGraph()
{
    // Every column but the rightmost moves one band to the left, which the
    // window's sliding one band to the right does; the rightmost (the right
    // axis, or whatever the picture held there) stays, so it goes along.
    // A band as wide as the picture leaves no column in place, so the
    // window need slide no further than its width.
    if (!m_canvas.isNull()) {
        PixelCanvas whole(m_canvas);
        const int width = m_pictureSize.width();
        const int slide = std::min(m_stepSize, width);
        if (m_offset + slide + width > m_canvas.width()) {
            whole.copyRect(m_offset, 0, m_offset + width, m_canvas.height(), 0, 0);
            m_offset = 0;
        }
        const int rightmost = m_offset + m_pictureRect.Right;
        whole.copyRect(rightmost, 0, rightmost + 1, m_canvas.height(), rightmost + slide, 0);
        m_offset += slide;
    }

    PixelCanvas canvas = picture();
    canvas.fillRect(m_bandRect.Left, m_bandRect.Top, m_bandRect.Right, m_bandRect.Bottom,
                    ColorValue::toRgb(m_backColor));
    if (!m_gridlines)
        return;
    drawGridRows(m_bandRect.Left, m_bandRect.Right);
    // Every vertical line that falls due inside the new band; with a step
    // wider than the grid that can be more than one.
    m_gridPhase -= m_stepSize;
    const QRgb fore = ColorValue::toRgb(m_foreColor);
    while (m_gridPhase < 0) {
        const int x = m_pictureRect.Right + m_gridPhase;
        canvas.line(x, 0, x, m_pictureRect.Bottom, fore);
        m_gridPhase += m_gridSize;
    }
}

void Tpgraph::DisplayPoints(int slot)
{
    if (slot < 0 || slot >= SlotCount())
        return;
    const Slot &points = m_history[size_t(slot)];
    const Slot &previous = m_history[size_t(LastY(slot))];
    for (int i = 0; i < points.Count; ++i) {
        const int colour = points.Colours[size_t(i)];
        const int value = points.Values[size_t(i)];
        if (m_kind == pgBar) {
            const qint64 below = i > 0 ? points.Values[size_t(i - 1)] : 0;
            const qint64 rise = std::clamp<qint64>(value - below, INT_MIN, INT_MAX);
            PaintBar(colour, int(below), int(rise));
        } else if (m_kind == pgLine) {
            int from = 0;
            for (int j = 0; j < previous.Count; ++j) {
                if (previous.Colours[size_t(j)] == colour) {
                    from = previous.Values[size_t(j)];
                    break;
                }
            }
            PaintLine(colour, from, value);
        }
    }
}

void Tpgraph::PaintLine(int colour, int fromValue, int toValue)
{
    const Rect &pr = m_pictureRect;
    const double fullScale = (m_axisCentre ? 2.0 : 1.0) * m_scale;
    const int a = ChartGeometry::pixelHeight(pr.Bottom - pr.Top, fromValue, fullScale);
    const int b = ChartGeometry::pixelHeight(pr.Bottom - pr.Top, toValue, fullScale);
    const int zeroY = pr.Bottom - m_zeroOffset;

    int x0 = 0;
    int x1 = 0;
    if (m_replaying) {
        x1 = m_bandRect.Right - 1;
        x0 = x1 - m_stepSize;
    } else if (m_full) {
        x0 = pr.Right - m_stepSize - 1;
        x1 = pr.Right - 1;
    } else {
        x1 = newestBandRight() - 1;
        x0 = x1 - m_stepSize;
        if (x1 > pr.Right - m_stepSize - 1)
            m_full = true;
    }
    picture().line(x0, zeroY - a, x1, zeroY - b, ColorValue::toRgb(colour), m_penWidth);
}

void Tpgraph::PaintBar(int colour, int base, int height)
{
    if (height == 0)
        return;
    const Rect &pr = m_pictureRect;
    const int barPixels = ChartGeometry::pixelHeight(pr.Bottom - pr.Top, height, m_scale);
    const int basePixels = ChartGeometry::pixelHeight(pr.Bottom - pr.Top, base, m_scale);
    if (barPixels == 0)
        return;
    const qint64 top = qint64(pr.Bottom) - basePixels - barPixels - 1;
    const qint64 bottom = qint64(pr.Bottom) - basePixels;
    const auto clamp = [](qint64 y) { return int(std::clamp<qint64>(y, -ChartGeometry::FarOutside, ChartGeometry::FarOutside)); };
    picture().fillRect(m_bandRect.Left, clamp(top), m_bandRect.Right, clamp(bottom),
                                    ColorValue::toRgb(colour));
}

void Tpgraph::drawLiveBars(int slot)
{
    if (m_full) {
        DisplayPoints(slot);
        return;
    }
    // Bars advance like the line trace: one band further right per step
    // until the rightmost band, after which every step scrolls.
    const Rect rightmost = m_bandRect;
    const int right = newestBandRight();
    m_bandRect = {right - m_stepSize, 0, right, m_pictureRect.Bottom};
    DisplayPoints(slot);
    m_bandRect = rightmost;
    if (right >= m_pictureRect.Right)
        m_full = true;
}

int Tpgraph::newestBandRight() const
{
    return ChartGeometry::bandRight(m_full, m_pictureRect.Right, m_stepSize, GetBandCount(), m_stepsTaken);
}

void Tpgraph::Replay()
{
    Initialize(ChartGeometry::firstGridX(width() - 1, m_gridPhase, m_gridSize));
    const Rect saved = m_bandRect;
    const int newest = LastY(m_currentSlot);
    const qint64 newestRight = newestBandRight();
    m_replaying = true;
    // The oldest step of a line graph is left out: the step before it has
    // left the ring, and joining it to the step in progress would draw a
    // segment that was never there. It is off the picture unless the width
    // leaves three or more columns beyond the last whole band.
    const int first = m_kind == pgLine ? NextY(FirstY()) : FirstY();
    for (int i = first; i != -1 && i != m_currentSlot; i = NextY(i)) {
        const int age = (newest - i + SlotCount()) % SlotCount();
        const int right = int(std::max<qint64>(newestRight - qint64(age) * m_stepSize, -ChartGeometry::FarOutside));
        m_bandRect = {right - m_stepSize, 0, right, m_pictureRect.Bottom};
        DisplayPoints(i);
    }
    m_replaying = false;
    DrawAxes();
    showColumns();
    m_bandRect = saved;
}

