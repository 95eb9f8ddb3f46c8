// SPDX-License-Identifier: GPL-3.0-or-later
#include "TEightCoilDisplay.h"

#include "ColorValue.h"
#include "PixelCanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <numbers>

// Draws a round dial with a needle or ball, two range ticks and two lettered switch marks into an
// off-screen picture, which paintEvent() copies. Most value setters work in place: they draw the
// old item again in the colour behind it, then draw the new one. The stored tip, angles and switch
// counts must therefore describe what is in the picture until it has been erased. Changes of size,
// colour or display type go through Paint(), which rebuilds the whole picture.
TEightCoilDisplay::TEightCoilDisplay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Letters are drawn as crisp as the ticks beside them, and so that
    // erasing one in the window colour leaves no fringe.
    QFont letters = font();
    letters.setStyleStrategy(QFont::NoAntialias);
    setFont(letters);
    resize(50, 50);
    Resize();
}

TEightCoilDisplay::~TEightCoilDisplay() = default;

int TEightCoilDisplay::ButtonFace() const
{
    return ColorValue::fromQColor(palette().color(QPalette::Window));
}

void TEightCoilDisplay::SetSizes()
{
    m_sizes = DialGeometry::sizes(width());
}

void TEightCoilDisplay::Resize()
{
    const int side = DialGeometry::squareSide(width(), height());
    m_tipX = 0;
    m_tipY = m_sizes.NeedleRadius;
    // On a visible widget this resize comes back through resizeEvent() into Resize(); the size
    // test ends the nesting once the widget already has the wanted side.
    if (size() != QSize(side, side))
        resize(side, side);
    SetSizes();
    if (m_picture.size() != size())
        m_picture = QImage(size(), QImage::Format_RGB32);
    Paint();
}

// Derives the angles and the count scale that drawing and SetRaw() use, so it has to run after any
// change to the shift, range or limits. Shift 90 and range 180 give a start angle of pi/2, an end
// angle of 3 pi/2 and 0.5 turns.
void TEightCoilDisplay::CalculateRangeAndShiftOffsets()
{
    m_shiftAngle = m_shift / 360.0 * 2 * std::numbers::pi;
    m_rangeAngle = m_range / 360.0 * 2 * std::numbers::pi;
    m_rangeTurns = m_range / 360.0;
    m_countScale = DialGeometry::countScale(m_vLow, m_vHigh);
    m_startAngle = m_shiftAngle;
    m_endAngle = m_shiftAngle + m_rangeAngle;
    // Until this is set, the setters do not skip a value equal to the stored one, so the first
    // call still computes the angles.
    m_anglesComputed = true;
}

void TEightCoilDisplay::Paint()
{
    SetSizes();
    // A fresh picture shows the window colour around the circle, as the
    // parent's background would.
    PixelCanvas(m_picture).fillRect(0, 0, m_picture.width(), m_picture.height(), ColorValue::toRgb(ButtonFace()));
    // The filled circle must come before the pointer, which it would otherwise cover.
    DrawCircle();
    DrawPoint();
    if (m_range != NoEndTickRange)
        DrawMarker(m_endAngle, ColorValue::Blue, DialGeometry::Radians, true);
    // Drawn after the end tick, so red stays on top where the two overlap.
    DrawMarker(m_startAngle, ColorValue::Red, DialGeometry::Radians, true);
    // -1 means the switch has no mark. The letter goes before its tick, because clearing the
    // letter's box could wipe part of the tick.
    if (m_openSwitch != -1) {
        DrawTextMarker(m_openSwitch, ColorValue::Black, QStringLiteral("O"));
        DrawMarker(m_openSwitch, ColorValue::Black, DialGeometry::Counts, false);
    }
    if (m_closedSwitch != -1) {
        DrawTextMarker(m_closedSwitch, ColorValue::Black, QStringLiteral("C"));
        DrawMarker(m_closedSwitch, ColorValue::Black, DialGeometry::Counts, false);
    }
    update();
}

void TEightCoilDisplay::DrawCircle()
{
    // On a 50-pixel dial the circle covers pixels 15 to 34; a side of 30 or less leaves an empty
    // box and no circle.
    PixelCanvas(m_picture).ellipse(15, 15, height() - 15, width() - 15, ColorValue::toRgb(ColorValue::Black),
                                   ColorValue::toRgb(m_background));
}

void TEightCoilDisplay::drawPointer(int dx, int dy, int colour)
{
    if (m_displayType == TBall)
        DrawBall(dx, dy, colour);
    else
        DrawNeedle(dx, dy, colour);
}

void TEightCoilDisplay::DrawPoint()
{
    // Erases the pointer at its old tip. This works only while the display type, sizes and
    // background are those it was drawn with, so changing any of them calls for Paint() instead.
    drawPointer(m_tipX, m_tipY, m_background);
    const double t = DialGeometry::pointerAngle(m_shiftAngle, m_rangeTurns, m_degrees);
    const QPoint tip = DialGeometry::pointAt(0, 0, t, m_sizes.NeedleRadius);
    m_tipX = tip.x();
    // The tip is stored with y up, and the drawing methods subtract it from the centre: a tip.y()
    // of -10 is kept as 10 and drawn 10 pixels above the centre.
    m_tipY = -tip.y();
    drawPointer(m_tipX, m_tipY, m_colour);
    update();
}

void TEightCoilDisplay::DrawNeedle(int dx, int dy, int colour)
{
    PixelCanvas(m_picture).line(m_sizes.CentreX, m_sizes.CentreY, m_sizes.CentreX + dx, m_sizes.CentreY - dy,
                                ColorValue::toRgb(colour));
}

void TEightCoilDisplay::DrawBall(int dx, int dy, int colour)
{
    const int x = m_sizes.CentreX + dx;
    const int y = m_sizes.CentreY - dy;
    const int r = m_sizes.BallRadius;
    // The right and bottom edges are exclusive, so a radius of 3 fills x - 3 to x + 2.
    PixelCanvas(m_picture).ellipse(x - r, y - r, x + r, y + r, ColorValue::toRgb(colour));
}

void TEightCoilDisplay::DrawMarker(double value, int colour, DialGeometry::Units units, bool thick)
{
    const double t = DialGeometry::markerAngle(value, units);
    // Ticks begin 6 pixels beyond the needle's radius; a thick one runs on for 9 pixels, a thin
    // one for 2.
    const int inner = m_sizes.NeedleRadius + 6;
    const int outer = m_sizes.NeedleRadius + (thick ? 15 : 8);
    const QPoint from = DialGeometry::pointAt(m_sizes.CentreX, m_sizes.CentreY, t, inner);
    const QPoint to = DialGeometry::pointAt(m_sizes.CentreX, m_sizes.CentreY, t, outer);
    PixelCanvas(m_picture).line(from.x(), from.y(), to.x(), to.y(), ColorValue::toRgb(colour), thick ? 3 : 1);
}

void TEightCoilDisplay::DrawTextMarker(double counts, int colour, const QString &text)
{
    const double degrees = counts * 360.0 / DialGeometry::CountsPerTurn;
    const double t = degrees * std::numbers::pi / 180.0;
    const QPoint anchor = DialGeometry::pointAt(m_sizes.CentreX, m_sizes.CentreY, t, m_sizes.NeedleRadius + 7);
    const QFontMetrics metrics(font());
    const QSize box(metrics.horizontalAdvance(text), metrics.height());
    const QPoint corner = DialGeometry::textCorner(degrees, anchor, box);
    // Clearing the whole box first means that drawing a letter in the window colour leaves nothing
    // of the old one.
    PixelCanvas(m_picture).fillRect(corner.x(), corner.y(), corner.x() + box.width(), corner.y() + box.height(),
                                    ColorValue::toRgb(ButtonFace()));
    QPainter painter(&m_picture);
    painter.setFont(font());
    painter.setPen(ColorValue::toQColor(colour));
    painter.drawText(QRect(corner, box), Qt::AlignLeft | Qt::AlignTop, text);
}

void TEightCoilDisplay::SetRaw(int value)
{
    const int raw = DialGeometry::rawCount(value, m_offset, m_vLow, m_vHigh, m_countScale);
    // An unchanged reading costs no drawing.
    if (raw == m_rawData)
        return;
    m_rawData = raw;
    // Integer division drops fractions of a degree; a raw count of half RawSpan gives 180.
    m_degrees = raw * 360 / DialGeometry::RawSpan;
    DrawPoint();
}

void TEightCoilDisplay::SetAngle(int degrees)
{
    // Angles outside 0..359 are ignored, not clamped or wrapped.
    if (degrees < 0 || degrees >= 360 || degrees == m_degrees)
        return;
    m_degrees = degrees;
    DrawPoint();
}

void TEightCoilDisplay::redrawRangeTicks(int shift, int range)
{
    if (shift == m_shift && range == m_range && m_anglesComputed)
        return;
    const int face = ButtonFace();
    // The old ticks must be erased before the angles are recomputed, as their positions are known
    // only from the old angles.
    DrawMarker(m_startAngle, face, DialGeometry::Radians, true);
    DrawMarker(m_endAngle, face, DialGeometry::Radians, true);
    m_shift = shift;
    m_range = range;
    CalculateRangeAndShiftOffsets();
    DrawMarker(m_endAngle, ColorValue::Blue, DialGeometry::Radians, true);
    DrawMarker(m_startAngle, ColorValue::Red, DialGeometry::Radians, true);
    update();
}

void TEightCoilDisplay::SetShift(int degrees)
{
    // A shift of -20 becomes 0 and one of 400 becomes 360.
    redrawRangeTicks(std::clamp(degrees, 0, 360), m_range);
}

void TEightCoilDisplay::SetRange(int degrees)
{
    // The range has a lower bound of 1 but no upper bound here.
    redrawRangeTicks(m_shift, std::max(degrees, 1));
}

// Serves both switches: stored is the member that remembers where this letter's mark now stands.
// Negative counts become -1, which removes the mark, and counts beyond a full turn stop at
// CountsPerTurn.
void TEightCoilDisplay::redrawSwitch(int &stored, int counts, const QString &letter)
{
    if (counts < 0)
        counts = -1;
    else if (counts > DialGeometry::CountsPerTurn)
        counts = DialGeometry::CountsPerTurn;
    if (counts == stored)
        return;
    if (stored != -1) {
        const int face = ButtonFace();
        DrawTextMarker(stored, face, letter);
        DrawMarker(stored, face, DialGeometry::Counts, false);
    }
    // Overwritten only now, because erasing the old mark needed the old count.
    stored = counts;
    if (counts != -1) {
        DrawTextMarker(counts, ColorValue::Black, letter);
        DrawMarker(counts, ColorValue::Black, DialGeometry::Counts, false);
    }
    update();
}

void TEightCoilDisplay::SetOpenSw(int counts)
{
    redrawSwitch(m_openSwitch, counts, QStringLiteral("O"));
}

void TEightCoilDisplay::SetClosedSw(int counts)
{
    redrawSwitch(m_closedSwitch, counts, QStringLiteral("C"));
}

// Recomputes the scale without redrawing; the pointer follows the new limits when SetRaw() next
// brings a changed count.
void TEightCoilDisplay::setLimit(int &stored, int counts)
{
    counts = std::clamp(counts, 0, DialGeometry::RawSpan);
    if (counts == stored && m_anglesComputed)
        return;
    stored = counts;
    CalculateRangeAndShiftOffsets();
}

void TEightCoilDisplay::SetLow(int counts)
{
    setLimit(m_vLow, counts);
}

void TEightCoilDisplay::SetHigh(int counts)
{
    setLimit(m_vHigh, counts);
}

void TEightCoilDisplay::SetOffset(qint16 counts)
{
    // Takes effect at the next SetRaw(); the pointer does not move now.
    m_offset = counts;
}

void TEightCoilDisplay::SetDisplayType(int type)
{
    if (type != TNeedle && type != TBall)
        return;
    // Choosing the current type again still returns the pointer to 0 degrees if it stands
    // elsewhere.
    if (type == m_displayType && m_degrees == 0)
        return;
    m_displayType = TDisplayType(type);
    m_degrees = 0;
    // A full repaint, because DrawPoint() would try to erase the old pointer in the new shape.
    Paint();
}

void TEightCoilDisplay::SetBackColour(int colour)
{
    if (colour == m_background)
        return;
    m_background = colour;
    // The circle's fill changes too, so moving the pointer alone would not be enough.
    Paint();
}

void TEightCoilDisplay::SetColour(int colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    Paint();
}

void TEightCoilDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void TEightCoilDisplay::resizeEvent(QResizeEvent *)
{
    Resize();
}
