// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

/// A compass rose picture with a needle at a bearing. Drawing uses a fixed
/// logical square, 2800 units a side with (0, 0) at the centre and y up,
/// mapped onto the largest square that fits the control at its top-left
/// corner; bearing 0 points up, 90 to the right. The control renders into
/// its own picture, which painting only copies.
class TCompass : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HalfExtent = 1400;
    static constexpr int NeedleLength = 1140;

    explicit TCompass(QWidget *parent = nullptr);
    ~TCompass() override;

    int Bearing() const { return m_bearing; }
    /// Only 0 <= bearing < 360 is stored; the control redraws either way.
    void SetBearing(int bearing);
    /// 1 is "NSEW_ROSE", 2 "SHIP_ROSE", anything else "PLAIN_ROSE" (stored as 0).
    void SetRose(int type);
    int GetRose() const { return m_roseType; }

    /// Renders the whole control into Picture and schedules a repaint.
    virtual void Paint();
    /// Maps the logical square onto the control.
    void SetCoordinateSystem(QPainter &painter) const;
    void DrawCompassNeedle(QPainter &painter, int bearing) const;

    const QImage &Picture() const { return m_picture; }
    /// Brings Picture to the widget's current size and redraws it (what a
    /// resize does; callable directly while the widget is hidden).
    void fitPictureToSize();
    const QImage &RosePicture() const { return m_rosePicture; }

    static QString roseName(int type);
    /// The named rose from the resources; throws std::runtime_error when
    /// they do not hold it.
    static QImage loadRose(const QString &name);
    /// The device square the logical square maps onto.
    static QRect roseSquare(QSize controlSize);
    /// Logical end point of the needle.
    static QPoint needleEnd(int bearing);

protected:
    /// The rose and the needle, into a painter on Picture.
    void paintCompass(QPainter &painter) const;
    QImage &picture() { return m_picture; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_bearing = 0;
    int m_roseType = 0;
    QImage m_rosePicture;
    QImage m_picture;
};
