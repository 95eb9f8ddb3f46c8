// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

/// A fixed-size picture that keeps whatever is drawn on it. Callers draw
/// into picture() and call refresh(); painting only copies the picture.
class ImageBox : public QWidget
{
    Q_OBJECT

public:
    /// A box of the given size whose picture starts filled with fill.
    explicit ImageBox(QSize size, const QColor &fill = Qt::white, QWidget *parent = nullptr);

    QImage &picture() { return m_picture; }
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    /// Shows what has been drawn into picture() since the last refresh.
    void refresh();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void markOpaqueWhenCovered();

    QImage m_picture;
};
