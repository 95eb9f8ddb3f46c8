// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadoutLabel.h"

#include <QEvent>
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
    const QSize needed = sizeHint();
    if (needed.width() > width() || needed.height() > height())
        resize(needed.expandedTo(size()));
}

void ReadoutLabel::paintEvent(QPaintEvent *)
{
    if (m_laidOut.text() != text())
        m_laidOut.setText(text());
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect();
    const QSize extent = m_laidOut.size().toSize();
    const QRect placed = QStyle::alignedRect(layoutDirection(), alignment(), extent, area);
    painter.drawStaticText(placed.topLeft(), m_laidOut);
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
