// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageBox.h"

#include <QPainter>

ImageBox::ImageBox(QSize size, const QColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_picture(size, QImage::Format_RGB32)
{
    m_picture.fill(fill);
    setFixedSize(size);
    markOpaqueWhenCovered();
}

void ImageBox::setPicture(const QImage &picture)
{
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    markOpaqueWhenCovered();
    refresh();
}

void ImageBox::markOpaqueWhenCovered()
{
    // A picture without transparency that covers the box hides whatever lies
    // beneath it, which then need not be painted at every refresh.
    setAttribute(Qt::WA_OpaquePaintEvent, m_picture.width() >= width() && m_picture.height() >= height());
}

void ImageBox::refresh()
{
    update();
}

QSize ImageBox::sizeHint() const
{
    return m_picture.size();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}
