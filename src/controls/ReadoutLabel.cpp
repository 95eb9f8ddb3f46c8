// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadoutLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QtMath>

// Measuring and painting share one set of pictures: showValue draws the new text's picture to
// learn its size before storing the text, and the paint that follows finds that picture by its
// text. Each lookup compares colour and pixel ratio, but not the font, so changeEvent must drop
// the pictures when the font changes.
ReadoutLabel::ReadoutLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setFixedSize(sizeHint());
}

void ReadoutLabel::showValue(const QString &text)
{
    if (text == this->text())
        return;
    const QSize needed = picture(text).deviceIndependentSize().toSize().grownBy(contentsMargins());
    if (needed.width() > width() || needed.height() > height())
        setFixedSize(needed.expandedTo(size()));
    // A widget of fixed size tells no layout of its new text.
    setText(text);
}

QColor ReadoutLabel::textColour() const
{
    // An enabled label takes the Active colour even in an inactive window, so a change of window
    // focus discards no pictures.
    return palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
}

// The returned reference points into the hash, so use it before the next call, which may clear or
// insert.
const QImage &ReadoutLabel::picture(const QString &text)
{
    const QColor colour = textColour();
    const qreal ratio = devicePixelRatioF();
    if (colour != m_picturesColour || ratio != m_picturesRatio || m_pictures.size() >= KeptPictures) {
        m_pictures.clear();
        m_picturesColour = colour;
        m_picturesRatio = ratio;
    }
    auto kept = m_pictures.constFind(text);
    if (kept != m_pictures.constEnd())
        return *kept;
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font());
    const QSizeF extent = laidOut.size();
    // Rounding up keeps the last partial pixel: 33.4 units at ratio 1.5 make 50.1, so 51 pixels.
    QImage image(qMax(1, qCeil(extent.width() * ratio)), qMax(1, qCeil(extent.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(colour);
    painter.drawStaticText(QPointF(0, 0), laidOut);
    painter.end();
    return *m_pictures.insert(text, image);
}

void ReadoutLabel::paintEvent(QPaintEvent *)
{
    // A repaint of whatever lies under the label (a chart scrolling at every
    // reading) only copies the text's picture.
    const QImage &image = picture(text());
    QPainter painter(this);
    const QSize extent = image.deviceIndependentSize().toSize();
    const QRect placed = QStyle::alignedRect(layoutDirection(), alignment(), extent, contentsRect());
    painter.drawImage(placed.topLeft(), image);
}

void ReadoutLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A new font draws every text anew, in a size of its own.
    if (event->type() == QEvent::FontChange) {
        m_pictures.clear();
        setFixedSize(sizeHint());
    }
}
