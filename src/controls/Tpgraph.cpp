// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tpgraph.h"

#include "ChartGeometry.h"
#include "ColorValue.h"
#include "PixelCanvas.h"
#include "PointRangeError.h"

#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

/// Stores value; true when it differs from what was stored.
template<typename T>
bool changed(T &stored, T value)
{
    if (stored == value)
        return false;
    stored = value;
    return true;
}

} // namespace

Tpgraph::Tpgraph(QWidget *parent)
    : QWidget(parent)
{
    // Painting copies the whole picture; nothing beneath needs drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setInterval(FrameMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &Tpgraph::showNow);
    resize(800, 500);
    m_history.assign(size_t(GetBandCount() + 2), Slot{});
    Initialize(m_gridSize - 1);
}

Tpgraph::~Tpgraph() = default;

void Tpgraph::DataPoint(int colour, int value)
{
    Slot &slot = m_history[size_t(m_currentSlot)];
    if (slot.Count >= MaxPoints)
        throw PointRangeError();
    slot.Colours[size_t(slot.Count)] = colour;
    slot.Values[size_t(slot.Count)] = value;
    ++slot.Count;
}

void Tpgraph::Update()
{
    if (m_full)
        ScrollGraph();
    ShiftY();
    m_stepsTaken = std::min(m_stepsTaken + 1, ChartGeometry::FarOutside);
    const int finished = LastY(m_currentSlot);
    if (m_kind == pgBar)
        drawLiveBars(finished);
    else
        DisplayPoints(finished);
    DrawAxes();
    showOnNextFrame();
}

void Tpgraph::showOnNextFrame()
{
    // Readings may come faster than a display shows frames, and copying the
    // picture (with whatever lies on top of the chart) costs more than
    // drawing a step into it. A step drawn within a frame of the last copy
    // waits for the next step, or at most a frame; while steps keep coming
    // the timer never fires. A hidden chart is painted whole when shown.
    if (!isVisible())
        return;
    if (!m_shown.isValid() || m_shown.elapsed() >= FrameMs)
        showNow();
    else if (!m_frameTimer.isActive())
        m_frameTimer.start();
}

void Tpgraph::showNow()
{
    m_frameTimer.stop();
    m_shown.start();
    update();
}

void Tpgraph::Reset()
{
    m_full = false;
    m_oldestSlot = 1;
    m_currentSlot = 0;
    m_gridPhase = 0;
    m_stepsTaken = 0;
    for (Slot &slot : m_history)
        slot.Count = 0;
    Initialize(m_gridSize - 1);
    showOnNextFrame();
}

void Tpgraph::SetGraphKind(TGraphKind kind)
{
    if (changed(m_kind, kind))
        Replay();
}

void Tpgraph::SetForeColor(int colour)
{
    if (changed(m_foreColor, colour))
        Replay();
}

void Tpgraph::SetBackColor(int colour)
{
    if (changed(m_backColor, colour))
        Replay();
}

void Tpgraph::SetAxisColor(int colour)
{
    if (changed(m_axisColor, colour))
        Replay();
}

void Tpgraph::SetRightYAxisColor(int colour)
{
    if (changed(m_rightYAxisColor, colour))
        Replay();
}

void Tpgraph::SetGridSize(int size)
{
    if (changed(m_gridSize, std::max(size, 2)))
        Replay();
}

void Tpgraph::SetStepSize(int size)
{
    if (!changed(m_stepSize, std::max(size, 1)))
        return;
    ReallocHistory();
    Replay();
}

void Tpgraph::SetScale(int value)
{
    // Compared before raising: asking again for 250 when 300 is stored
    // notifies again.
    if (value == m_scale)
        return;
    m_scale = RoundUp(value, m_gradient);
    emit OnScaleChange(this);
    Replay();
}

void Tpgraph::SetGradient(int gradient)
{
    if (changed(m_gradient, gradient))
        Replay();
}

void Tpgraph::SetGridlines(bool on)
{
    if (changed(m_gridlines, on))
        Replay();
}

void Tpgraph::SetAxislines(bool on)
{
    if (changed(m_axislines, on))
        Replay();
}

void Tpgraph::SetAxisCentre(bool on)
{
    if (changed(m_axisCentre, on))
        Replay();
}

void Tpgraph::SetRightYAxislines(bool on)
{
    if (changed(m_rightYAxislines, on))
        Replay();
}

void Tpgraph::SetPenWidth(int width)
{
    if (changed(m_penWidth, width))
        Replay();
}

void Tpgraph::Initialize(int firstGridX)
{
    m_zeroOffset = ChartGeometry::zeroOffset(height(), m_axisCentre);
    if (m_picture.size() != size())
        m_picture = QImage(size(), QImage::Format_RGB32);
    m_pictureRect = {0, 0, m_picture.width() - 1, m_picture.height()};
    const Rect &pr = m_pictureRect;

    PixelCanvas canvas(m_picture);
    // The last column too: with the right axis off it would otherwise keep
    // whatever the picture held before.
    canvas.fillRect(0, 0, m_picture.width(), pr.Bottom, ColorValue::toRgb(m_backColor));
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
    m_scrollSource = {m_stepSize, 0, pr.Right, pr.Bottom};
    m_scrollTarget = {0, 0, pr.Right - m_stepSize, pr.Bottom};
}

void Tpgraph::drawGridRows(int left, int right)
{
    PixelCanvas canvas(m_picture);
    const QRgb fore = ColorValue::toRgb(m_foreColor);
    const int bottom = m_pictureRect.Bottom;
    // Counted from ZeroOffset below the top edge, as the zero axis is from
    // the bottom; the two meet for a centred axis of even height.
    for (qint64 y = m_zeroOffset; y < bottom; y += m_gridSize)
        canvas.line(left, int(y), right, int(y), fore);
    for (qint64 y = qint64(m_zeroOffset) - m_gridSize; y > 0; y -= m_gridSize)
        canvas.line(left, int(y), right, int(y), fore);
}

void Tpgraph::DrawAxes()
{
    PixelCanvas canvas(m_picture);
    const Rect &pr = m_pictureRect;
    if (m_axislines) {
        const QRgb axis = ColorValue::toRgb(m_axisColor);
        canvas.line(0, 0, 0, pr.Bottom, axis);
        const int zeroY = height() - m_zeroOffset;
        canvas.line(0, zeroY, pr.Right, zeroY, axis);
    }
    if (m_rightYAxislines)
        canvas.line(pr.Right, 0, pr.Right, pr.Bottom, ColorValue::toRgb(m_rightYAxisColor));
}

void Tpgraph::ScrollGraph()
{
    PixelCanvas canvas(m_picture);
    const Rect &from = m_scrollSource;
    canvas.copyRect(from.Left, from.Top, from.Right, from.Bottom, m_scrollTarget.Left, m_scrollTarget.Top);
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
    PixelCanvas(m_picture).line(x0, zeroY - a, x1, zeroY - b, ColorValue::toRgb(colour), m_penWidth);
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
    PixelCanvas(m_picture).fillRect(m_bandRect.Left, clamp(top), m_bandRect.Right, clamp(bottom),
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
    showOnNextFrame();
    m_bandRect = saved;
}

int Tpgraph::GetBandCount() const
{
    return width() / m_stepSize;
}

int Tpgraph::NextY(int i) const
{
    const int next = i + 1 == SlotCount() ? 0 : i + 1;
    return next == m_oldestSlot ? -1 : next;
}

int Tpgraph::LastY(int i) const
{
    return i == 0 ? SlotCount() - 1 : i - 1;
}

void Tpgraph::ShiftY()
{
    const int next = m_currentSlot + 1 == SlotCount() ? 0 : m_currentSlot + 1;
    m_history[size_t(next)].Count = 0;
    m_oldestSlot = next + 1 == SlotCount() ? 0 : next + 1;
    m_currentSlot = next;
}

void Tpgraph::ReallocHistory()
{
    const int count = GetBandCount() + 2;
    std::vector<Slot> ring(static_cast<size_t>(count));
    int i = FirstY();
    for (int skip = SlotCount() - count; skip > 0; --skip)
        i = NextY(i);
    int kept = 0;
    for (; i != -1; i = NextY(i))
        ring[size_t(kept++)] = m_history[size_t(i)];
    m_history.swap(ring);
    // The kept steps run oldest first from 0; the step in progress is the
    // last of them and goes on filling.
    m_currentSlot = kept - 1;
    m_oldestSlot = kept == count ? 0 : kept;
    if (m_stepsTaken >= GetBandCount())
        m_full = true;
}

int Tpgraph::RoundUp(int value, int granule)
{
    return ChartGeometry::roundUp(value, granule);
}

void Tpgraph::fitPictureToSize()
{
    if (m_picture.size() == size())
        return;
    if (m_picture.width() != width())
        ReallocHistory();
    Replay();
}

void Tpgraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void Tpgraph::resizeEvent(QResizeEvent *)
{
    fitPictureToSize();
}
