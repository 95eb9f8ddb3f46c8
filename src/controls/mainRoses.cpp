// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the three compass rose pictures that the compass loads from the
// resources. Run once after changing the design:
//   verrolink-roses src/controls/roses
// None of the colours is pure white or pure black: the needle is white and
// the windsock's notice sits on black, and both must stand out.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Paints each rose into its own 512 by 512 image from shared helpers and writes them as PNG files.
// Every drawing helper paints over what is there, so the order of calls is the stacking order: the
// face comes first, which also fills the new image's undefined pixels, then the ticks, then the
// rest. Bearings go through polar, in degrees clockwise from north. All three images exist before
// the first is saved.
constexpr int Side = 512;
constexpr double Centre = Side / 2.0;
const QColor Ground(22, 34, 58);
const QColor Face(30, 48, 82);
const QColor Rim(150, 170, 200);
const QColor Tick(170, 185, 210);
const QColor Gold(214, 170, 60);
const QColor DarkGold(150, 112, 36);
const QColor Steel(120, 140, 170);
const QColor DarkSteel(78, 94, 122);
const QColor Lettering(235, 200, 90);

QPointF polar(double degrees, double radius)
{
    const double t = degrees * std::numbers::pi / 180.0;
    // y grows downwards in the image, hence the minus: at radius 100, 0 degrees gives (256, 156)
    // and 90 degrees gives (356, 256).
    return {Centre + std::sin(t) * radius, Centre - std::cos(t) * radius};
}

void drawFace(QPainter &p, double rimRadius)
{
    p.fillRect(0, 0, Side, Side, Ground);
    p.setPen(QPen(Rim, 4));
    p.setBrush(Face);
    p.drawEllipse(QPointF(Centre, Centre), rimRadius, rimRadius);
}

void drawTicks(QPainter &p, double outer, int every, int longEvery)
{
    for (int a = 0; a < 360; a += every) {
        // With steps of 5 and a long mark at 45, 8 of the 72 ticks are long; from an outer radius
        // of 240 they run in to 218, the short ones to 230.
        const bool major = a % longEvery == 0;
        p.setPen(QPen(Tick, major ? 3 : 1.5));
        p.drawLine(polar(a, outer), polar(a, outer - (major ? 22 : 10)));
    }
}

/// One point of the star, split along its axis into a light and a dark half.
void drawPoint(QPainter &p, double degrees, double length, double width, const QColor &light, const QColor &dark)
{
    const QPointF tip = polar(degrees, length);
    const QPointF left = polar(degrees - 90, width);
    const QPointF right = polar(degrees + 90, width);
    const QPointF hub(Centre, Centre);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPolygon(QPolygonF({hub, left, tip}));
    p.setBrush(dark);
    p.drawPolygon(QPolygonF({hub, tip, right}));
}

void drawStar(QPainter &p, double length)
{
    // The diagonal points go first so that the main points cover their inner ends. For a length of
    // 205 they reach about 127 and the main points 205.
    for (int a = 45; a < 360; a += 90)
        drawPoint(p, a, length * 0.62, length * 0.11, Steel, DarkSteel);
    for (int a = 0; a < 360; a += 90)
        drawPoint(p, a, length, length * 0.14, Gold, DarkGold);
    p.setPen(QPen(Rim, 2));
    p.setBrush(Face);
    p.drawEllipse(QPointF(Centre, Centre), 9, 9);
}

void drawLabel(QPainter &p, const QString &text, double degrees, double radius, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(Lettering);
    const QPointF at = polar(degrees, radius);
    // The box is centred on the point, so the text stays upright and centred at every bearing.
    p.drawText(QRectF(at.x() - 60, at.y() - 40, 120, 80), Qt::AlignCenter, text);
}

QImage plainRose()
{
    QImage image(Side, Side, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawFace(p, 246);
    drawTicks(p, 240, 5, 45);
    drawStar(p, 205);
    return image;
}

QImage nsewRose()
{
    QImage image(Side, Side, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawFace(p, 246);
    drawTicks(p, 240, 5, 45);
    // Shorter than the plain rose's star, to leave room for the letters centred at 190, inside the
    // long ticks that end at 218.
    drawStar(p, 160);
    const char *letters[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i)
        drawLabel(p, QString::fromLatin1(letters[i]), i * 90, 190, 44);
    return image;
}

QImage shipRose()
{
    QImage image(Side, Side, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawFace(p, 246);
    drawTicks(p, 240, 5, 30);
    p.setPen(QPen(Rim, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(Centre, Centre), 172, 172);
    // Three digits with leading zeros: 0 becomes 000 and 30 becomes 030.
    for (int a = 0; a < 360; a += 30)
        drawLabel(p, QStringLiteral("%1").arg(a, 3, 10, QLatin1Char('0')), a, 196, 24);
    // A hull seen from above, bow to north, so the rose reads as a ship's.
    QPainterPath hull;
    hull.moveTo(Centre, Centre - 120);
    hull.cubicTo(Centre + 46, Centre - 70, Centre + 44, Centre + 60, Centre + 34, Centre + 110);
    hull.lineTo(Centre - 34, Centre + 110);
    // Mirrors the first curve with its control points in reverse order, since it runs from stern
    // to bow.
    hull.cubicTo(Centre - 44, Centre + 60, Centre - 46, Centre - 70, Centre, Centre - 120);
    p.setPen(QPen(Gold, 3));
    p.setBrush(DarkSteel);
    p.drawPath(hull);
    p.setPen(QPen(Tick, 2, Qt::DashLine));
    p.drawLine(QPointF(Centre, Centre - 110), QPointF(Centre, Centre + 100));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need the application object, though no window is opened.
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const struct { const char *file; QImage image; } roses[] = {
        {"PLAIN_ROSE.png", plainRose()},
        {"NSEW_ROSE.png", nsewRose()},
        {"SHIP_ROSE.png", shipRose()},
    };
    for (const auto &rose : roses) {
        const QString path = out.filePath(QString::fromLatin1(rose.file));
        // The format follows from the .png suffix. A failed save ends the run with 1, and files
        // already written stay.
        if (!rose.image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
