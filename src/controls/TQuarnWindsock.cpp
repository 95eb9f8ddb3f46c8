// SPDX-License-Identifier: GPL-3.0-or-later
#include "TQuarnWindsock.h"

#include "ColorValue.h"

#include <QPainter>

// Passes each sample to the sample window and turns the needle to the raw direction or the
// window's average, as m_magDataType selects. SetDataSample draws the notice straight into the
// existing picture, while Paint redraws the compass first and puts the notice on top.
TQuarnWindsock::TQuarnWindsock(QWidget *parent)
    : TCompass(parent)
{
    m_samples.initSamples();
    // Virtual calls from the base constructor cannot reach this override, so the first full
    // drawing happens here.
    TQuarnWindsock::Paint();
}

TQuarnWindsock::~TQuarnWindsock() = default;

void TQuarnWindsock::SetRollingAverage(int samples)
{
    m_samples.setWindowSize(samples);
}

void TQuarnWindsock::SetNoGustSamples(int samples)
{
    m_samples.setGustSamples(samples);
}

void TQuarnWindsock::SetDataSample(int direction, int magnitude, int third, int fourth)
{
    m_third = third;
    m_fourth = fourth;
    m_samples.addSample(direction, magnitude);
    {
        // Shown for this sample against the window as it stood before it.
        QPainter painter(&picture());
        SetCoordinateSystem(painter);
        DisplayMagnitude(painter);
    }
    // Follows the notice, which tests the window before this step, and precedes the bearing, which
    // reads the average after it.
    m_samples.advance();
    SetBearing(m_magDataType != 0 ? m_samples.averageDirection() : direction);
}

double TQuarnWindsock::GetMagnitude() const
{
    const int magnitude = m_magDataType != 0 ? m_samples.averageMagnitude() : m_samples.latestMagnitude();
    // Dividing by 100.0 keeps the fraction: 1234 gives 12.34.
    return magnitude / 100.0;
}

void TQuarnWindsock::DisplayMagnitude(QPainter &painter)
{
    if (m_magDataType != 0 && !m_samples.windowFull()) {
        // Text is laid out in device pixels: the logical frame has y upwards
        // and would mirror it.
        const QPoint at = painter.combinedTransform().map(NoticeAt);
        // The corner was mapped to device pixels above, before the reset; restore brings the
        // logical frame back for the caller.
        painter.save();
        painter.resetTransform();
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(ColorValue::toQColor(ColorValue::Black));
        painter.setPen(ColorValue::toQColor(m_fontColour));
        painter.setFont(font());
        const QString text = noticeText();
        const QRect box(at, painter.fontMetrics().size(Qt::TextSingleLine, text));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
        painter.restore();
        m_fontColour = ColorValue::Red;
    } else {
        m_fontColour = ColorValue::Lime;
    }
    painter.setPen(ColorValue::toQColor(ColorValue::Black));
}

void TQuarnWindsock::Paint()
{
    // QPainter cannot paint on a null image.
    if (Picture().isNull())
        return;
    QPainter painter(&picture());
    paintCompass(painter);
    DisplayMagnitude(painter);
    painter.end();
    update();
}
