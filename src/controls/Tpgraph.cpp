// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tpgraph.h"

#include "ChartGeometry.h"
#include "PointRangeError.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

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
    // Painting covers whatever it is asked for; nothing beneath needs drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    const bool scrolls = m_full;
    if (scrolls)
        ScrollGraph();
    ShiftY();
    m_stepsTaken = std::min(m_stepsTaken + 1, ChartGeometry::FarOutside);
    const int right = newestBandRight();
    const int finished = LastY(m_currentSlot);
    if (m_kind == pgBar)
        drawLiveBars(finished);
    else
        DisplayPoints(finished);
    // A step changes only its band and the column where its line leaves the
    // previous band (wider by the pen), besides the scrolling, which keeps
    // the zero axis where it was and moves the left axis out.
    const qint64 changedFrom = qint64(right) - m_stepSize - 1 - m_penWidth;
    drawAxesFrom(int(std::max<qint64>(changedFrom, INT_MIN)));
    if (scrolls)
        showColumns();
    else
        showColumns(changedFrom, qint64(right) + m_penWidth);
}

void Tpgraph::showColumns(qint64 left, qint64 right)
{
    // The window gathers what its widgets ask for and repaints at most once
    // a frame; a hidden chart asks nothing and is painted whole when shown.
    // Asked for whole already, a scrolling step asks nothing more: the
    // window would only merge the same rectangle again.
    if (m_wholeAsked || !isVisible())
        return;
    left = std::clamp<qint64>(left, 0, width());
    right = std::clamp<qint64>(right, left, width());
    if (right <= left)
        return;
    m_wholeAsked = left == 0 && right == width();
    update(int(left), 0, int(right - left), height());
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
    showColumns();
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
    if (m_pictureSize == size())
        return;
    if (m_pictureSize.width() != width())
        ReallocHistory();
    Replay();
}

QImage Tpgraph::Picture() const
{
    return m_canvas.copy(m_offset, 0, m_pictureSize.width(), m_pictureSize.height());
}

void Tpgraph::paintEvent(QPaintEvent *event)
{
    m_wholeAsked = false;
    QPainter painter(this);
    for (const QRect &asked : event->region())
        painter.drawImage(asked.topLeft(), m_canvas, asked.translated(m_offset, 0));
}

void Tpgraph::resizeEvent(QResizeEvent *)
{
    fitPictureToSize();
}
