// SPDX-License-Identifier: GPL-3.0-or-later
#include "TCompass.h"

#include "ColorValue.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

// Renders a compass rose and its needle into an off-screen picture and copies that to the screen.
// The setters change the state and then call Paint(), which redraws the picture through
// paintCompass() and schedules the copy made by paintEvent(). A resize replaces the picture with
// one of the new size before painting again.
TCompass::TCompass(QWidget *parent)
    : QWidget(parent)
    , m_rosePicture(loadRose(roseName(0)))
{
    // The picture covers the whole control; there is no background to clear.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(150, 150);
    // Created by hand because a widget not yet shown gets its resize event only later.
    m_picture = QImage(size(), QImage::Format_RGB32);
    TCompass::Paint();
}

TCompass::~TCompass() = default;

QString TCompass::roseName(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("NSEW_ROSE");
    case 2:
        return QStringLiteral("SHIP_ROSE");
    default:
        return QStringLiteral("PLAIN_ROSE");
    }
}

QImage TCompass::loadRose(const QString &name)
{
    QImage rose(QStringLiteral(":/") + name);
    if (rose.isNull())
        throw std::runtime_error(QStringLiteral("Resource %1 not found").arg(name).toStdString());
    return rose;
}

QRect TCompass::roseSquare(QSize controlSize)
{
    const int side = std::max(0, std::min(controlSize.width(), controlSize.height()));
    return {0, 0, side, side};
}

QPoint TCompass::needleEnd(int bearing)
{
    // Turns a clockwise bearing from the top into a counter-clockwise angle from the right.
    // Bearing 90 gives angle 0 and the point (1140, 0); bearing 45 gives (806, 806).
    const double t = (90 - bearing) * 2 * std::numbers::pi / 360;
    return {int(std::trunc(NeedleLength * std::cos(t))), int(std::trunc(NeedleLength * std::sin(t)))};
}

void TCompass::SetBearing(int bearing)
{
    if (bearing >= 0 && bearing < 360)
        m_bearing = bearing;
    Paint();
}

void TCompass::SetRose(int type)
{
    const int stored = type == 1 || type == 2 ? type : 0;
    // Loaded before the type is stored, so a missing rose throws with both the old picture and the
    // old type kept.
    m_rosePicture = loadRose(roseName(stored));
    m_roseType = stored;
    Paint();
}

void TCompass::SetCoordinateSystem(QPainter &painter) const
{
    painter.setViewport(roseSquare(size()));
    // The negative height turns the y axis upwards. On a 150-pixel square, the needle's 1140 units
    // come to about 61 pixels.
    painter.setWindow(-HalfExtent, HalfExtent, 2 * HalfExtent, -2 * HalfExtent);
}

void TCompass::DrawCompassNeedle(QPainter &painter, int bearing) const
{
    const QColor white = ColorValue::toQColor(ColorValue::White);
    painter.setPen(QPen(white, 20, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(white);
    painter.drawLine(QPoint(0, 0), needleEnd(bearing));
}

void TCompass::paintCompass(QPainter &painter) const
{
    painter.fillRect(rect(), palette().color(QPalette::Window));
    SetCoordinateSystem(painter);
    // The square is mapped to device pixels first and the image drawn without the transform, since
    // the flipped y axis would turn the rose upside down. The restore brings the logical axes back
    // for the needle.
    const QRectF square = painter.combinedTransform().mapRect(
        QRectF(-HalfExtent, -HalfExtent, 2 * HalfExtent, 2 * HalfExtent));
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(square, m_rosePicture);
    painter.restore();
    DrawCompassNeedle(painter, m_bearing);
}

void TCompass::Paint()
{
    // A control with no width or height has a null picture, which a painter cannot open.
    if (m_picture.isNull())
        return;
    QPainter painter(&m_picture);
    paintCompass(painter);
    painter.end();
    update();
}

void TCompass::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void TCompass::resizeEvent(QResizeEvent *)
{
    fitPictureToSize();
}

void TCompass::fitPictureToSize()
{
    if (m_picture.size() == size())
        return;
    m_picture = QImage(size(), QImage::Format_RGB32);
    Paint();
}
