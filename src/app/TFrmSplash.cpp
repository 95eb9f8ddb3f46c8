// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>

namespace {
// Shows a fixed-size start-up window whose progress bar is driven by one single-shot timer. The
// constructor builds the controls but starts nothing; ticks begin with startTimer, and
// SplashTimerTimer restarts the timer itself until m_counter reaches FinalTick. The last tick runs
// the caller's step and then closes the window, which also deletes it. The picture is painted once
// into an image, so repainting the window does not run the drawing code again.
constexpr int Width = 641;
constexpr int Height = 481;
constexpr int PictureHeight = 400;
} // namespace

TFrmSplash::TFrmSplash(std::function<void()> finalStep, QWidget *parent)
    // Not kept above other windows: start-up's messages must show over it.
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_finalStep(std::move(finalStep))
{
    setObjectName(QStringLiteral("FrmSplash"));
    // close() also frees the object, so it must be created with new, and outside holders need a
    // guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Width, Height);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(0, 0, Width, PictureHeight);
    picture->setPixmap(QPixmap::fromImage(drawPicture(picture->size())));

    auto *wait = new QLabel(QStringLiteral("Please wait..."), this);
    wait->setObjectName(QStringLiteral("Label1"));
    wait->setGeometry(20, PictureHeight + 12, Width - 40, 20);
    wait->setAlignment(Qt::AlignCenter);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(20, PictureHeight + 40, Width - 40, 22);

    m_timer.setObjectName(QStringLiteral("SplashTimer"));
    m_timer.setInterval(TickMs);
    // One shot per start: a slow tick delays the next one instead of letting ticks pile up.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TFrmSplash::SplashTimerTimer);

    // Without a screen the window stays at its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFrmSplash::startTimer()
{
    m_timer.start();
}

void TFrmSplash::SplashTimerTimer()
{
    // Drops a pending timeout when the method is called directly, so a single chain of ticks
    // remains.
    m_timer.stop();
    if (m_counter == FinalTick) {
        // Guard against a tick delivered while the final step is still running.
        m_counter = FinalTick + 1;
        if (m_finalStep)
            m_finalStep();
        close();
        return;
    }
    if (m_counter > FinalTick)
        return;
    // Counters 0 to 4 take the bar from 20 to 100, so it stands full for one interval before the
    // final step.
    m_progress->setValue(m_progress->value() + 20);
    m_timer.start();
    ++m_counter;
}

QImage TFrmSplash::drawPicture(const QSize &size)
{
    // The image starts with undefined pixels, so the sky fill must cover all of it before anything
    // else is drawn.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(24, 52, 92));
    sky.setColorAt(1, QColor(8, 20, 40));
    p.fillRect(image.rect(), sky);

    // The drawing works on a fixed 640 x 400 canvas whatever the real size.
    p.scale(size.width() / 640.0, size.height() / 400.0);

    // The sensor: a long cylindrical body with its cable gland and cable.
    p.save();
    p.translate(70, 190);
    QLinearGradient metal(0, 0, 0, 70);
    metal.setColorAt(0, QColor(220, 224, 230));
    metal.setColorAt(0.45, QColor(150, 156, 166));
    metal.setColorAt(1, QColor(80, 86, 96));
    p.setPen(QPen(QColor(40, 40, 48), 2));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(0, 0, 420, 70), 14, 14);
    // Coil windings seen through the body's window.
    p.setBrush(QColor(40, 44, 52));
    p.drawRoundedRect(QRectF(60, 18, 300, 34), 6, 6);
    for (int i = 0; i < 4; ++i) {
        QLinearGradient copper(0, 20, 0, 50);
        copper.setColorAt(0, QColor(240, 170, 90));
        copper.setColorAt(1, QColor(150, 80, 30));
        p.setBrush(copper);
        // Left edges fall at 70, 142, 214 and 286; the last block ends at 346, inside the window's
        // right edge of 360.
        p.drawRect(QRectF(70 + i * 72, 22, 60, 26));
    }
    // Gland and cable.
    p.setBrush(QColor(60, 60, 68));
    p.drawRect(QRectF(420, 20, 36, 30));
    p.setPen(QPen(QColor(30, 30, 34), 10, Qt::SolidLine, Qt::RoundCap));
    // Starts at the gland's right edge, 420 + 36, and at half its height, 20 + 15.
    QPainterPath cable(QPointF(456, 35));
    cable.cubicTo(QPointF(520, 35), QPointF(500, 140), QPointF(570, 150));
    // Without this the open curve would be filled with the gland's colour.
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    p.restore();

    // The activator riding over the body.
    p.save();
    p.translate(240, 150);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(QColor(200, 40, 40));
    p.drawRoundedRect(QRectF(0, 0, 70, 28), 5, 5);
    p.restore();

    p.setPen(QColor(240, 244, 250));
    QFont title(QStringLiteral("Sans Serif"), 40, QFont::Bold);
    p.setFont(title);
    p.drawText(QRectF(0, 30, 640, 80), Qt::AlignCenter, QStringLiteral("VerroLink"));
    QFont sub(QStringLiteral("Sans Serif"), 14);
    p.setFont(sub);
    p.setPen(QColor(170, 190, 215));
    p.drawText(QRectF(0, 300, 640, 40), Qt::AlignCenter, QStringLiteral("Quarn Technology"));
    return image;
}
