// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadoutLabel.h"

#include <QEvent>
#include <QtMath>
#include <QPainter>
#include <QStyle>

ReadoutLabel::ReadoutLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    m_laidOut.setTextFormat(Qt::PlainText);
    m_laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
    adjustSize();
}

void ReadoutLabel::showValue(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    // The one layout of this value, used for its size now and its paints.
    m_laidOut.setText(text);
    m_laidOut.prepare(QTransform(), font());
    const QMargins margins = contentsMargins();
    const QSizeF extent = m_laidOut.size();
    const QSize needed = QSize(qCeil(extent.width()), qCeil(extent.height())).grownBy(margins);
    if (needed.width() > width() || needed.height() > height())
        resize(needed.expandedTo(size()));
}

void ReadoutLabel::paintEvent(QPaintEvent *)
{
    // The text is drawn once per value into a picture; a repaint of whatever
    // lies under the label (a chart scrolling at every reading) only copies it.
    const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    const qreal ratio = devicePixelRatioF();
    if (m_pictureText != text() || m_pictureColour != colour || m_picture.devicePixelRatio() != ratio
        || m_pictureFont != font()) {
        if (m_laidOut.text() != text())
            m_laidOut.setText(text());
        const QSizeF extent = m_laidOut.size();
        m_picture = QImage(qMax(1, qCeil(extent.width() * ratio)), qMax(1, qCeil(extent.height() * ratio)),
                           QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter textPainter(&m_picture);
        textPainter.setFont(font());
        textPainter.setPen(colour);
        textPainter.drawStaticText(QPointF(0, 0), m_laidOut);
        m_pictureText = text();
        m_pictureColour = colour;
        m_pictureFont = font();
    }
    QPainter painter(this);
    const QSize extent = m_picture.deviceIndependentSize().toSize();
    const QRect placed = QStyle::alignedRect(layoutDirection(), alignment(), extent, contentsRect());
    painter.drawImage(placed.topLeft(), m_picture);
}

void ReadoutLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A new font lays the text out anew, in a size of its own.
    if (event->type() == QEvent::FontChange) {
        m_laidOut.setText(text());
        adjustSize();
    }
}
