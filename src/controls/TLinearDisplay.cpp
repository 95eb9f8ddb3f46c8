// SPDX-License-Identifier: GPL-3.0-or-later
#include "TLinearDisplay.h"

#include "BarGeometry.h"
#include "ColorValue.h"
#include "PixelCanvas.h"

#include <QLabel>
#include <QPainter>

// Keeps the strip current by redrawing only the marker: a shown one is overpainted in white, the
// state changes, and the marker is drawn again. SetBar does this for a new reading and moveMarker
// for new limits, both through DrawBar, which works out the position from the stored reading and
// limits. Two flags record whether a marker is on the strip and whether a reading was ever
// accepted.
TLinearDisplay::TLinearDisplay(QWidget *parent)
    : QFrame(parent)
    , m_barImage(BarSize, QImage::Format_RGB32)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    resize(490, 73);
    // A new QImage has uninitialised pixels, so the strip is filled before anything copies it.
    m_barImage.fill(ColorValue::toQColor(ColorValue::White));
    const auto makeLabel = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    m_leftLabel = makeLabel("LeftLabel");
    m_middleLabel = makeLabel("MiddleLabel");
    m_rightLabel = makeLabel("RightLabel");
    SetLeftLabel(QStringLiteral("Left"));
    SetMiddleLabel(QStringLiteral("Middle"));
    SetRightLabel(QStringLiteral("Right"));
}

TLinearDisplay::~TLinearDisplay() = default;

void TLinearDisplay::DrawBar(int colour)
{
    const int x = BarGeometry::markerX(m_bar, m_minimum, m_maximum, m_barImage.width());
    PixelCanvas(m_barImage).line(x, 5, x, 35, ColorValue::toRgb(colour), 3);
    update(QRect(BarOrigin, BarSize));
}

void TLinearDisplay::SetBar(int value)
{
    // Only a shown marker makes a value old news: the first reading equals
    // the Bar a new display holds, and limits may have hidden the marker.
    if (value < m_minimum || value > m_maximum || (value == m_bar && m_markerShown))
        return;
    // Must come before m_bar changes: DrawBar finds the old marker through m_bar, and its line
    // would otherwise stay on the strip.
    if (m_markerShown)
        DrawBar(ColorValue::White);
    m_bar = value;
    m_hasReading = true;
    DrawBar(m_barColor);
    m_markerShown = true;
}

void TLinearDisplay::moveMarker(int minimum, int maximum)
{
    // The last reading shows wherever the new limits put it, also when
    // earlier limits had left it outside; off the new scale it goes.
    if (m_markerShown)
        DrawBar(ColorValue::White);
    m_minimum = minimum;
    m_maximum = maximum;
    // With a reading of 80, lowering the maximum to 50 clears the flag but keeps m_bar, so raising
    // it to 100 brings the marker back.
    m_markerShown = m_hasReading && m_bar >= minimum && m_bar <= maximum;
    if (m_markerShown)
        DrawBar(m_barColor);
}

void TLinearDisplay::SetMinimum(int value)
{
    // Equal limits are refused too, so the range never shrinks to zero.
    if (value >= m_maximum || value == m_minimum)
        return;
    moveMarker(value, m_maximum);
}

void TLinearDisplay::SetMaximum(int value)
{
    if (value <= m_minimum || value == m_maximum)
        return;
    moveMarker(m_minimum, value);
}

void TLinearDisplay::setCentredText(QLabel *label, const QString &text, int centreX)
{
    label->setText(text);
    // The label must take the new text's width before that width is used to centre it.
    label->adjustSize();
    label->move(BarGeometry::labelLeft(centreX, label->width()), LabelTop);
}

void TLinearDisplay::SetLeftLabel(const QString &text)
{
    setCentredText(m_leftLabel, text, LeftCentre);
}

void TLinearDisplay::SetMiddleLabel(const QString &text)
{
    setCentredText(m_middleLabel, text, MiddleCentre);
}

void TLinearDisplay::SetRightLabel(const QString &text)
{
    setCentredText(m_rightLabel, text, RightCentre);
}

QString TLinearDisplay::GetLeftLabel() const
{
    return m_leftLabel->text();
}

QString TLinearDisplay::GetMiddleLabel() const
{
    return m_middleLabel->text();
}

QString TLinearDisplay::GetRightLabel() const
{
    return m_rightLabel->text();
}

void TLinearDisplay::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(BarOrigin, m_barImage);
}
