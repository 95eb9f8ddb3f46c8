// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowCapture.h"

#include "FileWriter.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace WindowCapture {

QImage grab(QWidget &window)
{
    // The larger of the two sizes in each direction, so the contents fit even where the platform
    // reports no frame around the window.
    const QSize outer = window.frameGeometry().size().expandedTo(window.size());
    QImage image(outer, QImage::Format_RGB32);
    image.fill(window.palette().color(QPalette::Window));
    // On a scaled screen this pixmap holds more pixels than window.size() says; the target
    // rectangle below brings it back to that size.
    const QPixmap contents = window.grab();
    QPainter painter(&image);
    // The picture has the window's size in pixels, whatever the screen's scale.
    painter.drawPixmap(QRect(QPoint(0, 0), window.size()), contents);
    return image;
}

std::optional<QString> saveBitmap(const QImage &image, const QString &path)
{
    // Puts the path, with the platform's separators, in front of the reason, so callers can show
    // the text unchanged.
    const auto failure = [&path](const QString &reason) {
        return QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason);
    };
    if (const std::optional<QString> reason = saveImage(image, path, "bmp"))
        return failure(*reason);
    return std::nullopt;
}

std::optional<QString> saveImage(const QImage &image, const QString &path, const char *format)
{
    // The encoder gets an open device and not the path, which leaves opening and replacing the
    // file to FileWriter. A returned text reports failure and nullopt success; the image is held
    // by reference, so it must outlive the call.
    return FileWriter::write(path, [&image, format](QIODevice &device) -> std::optional<QString> {
        QImageWriter writer(&device, format);
        if (!writer.write(image))
            return writer.errorString();
        return std::nullopt;
    });
}

} // namespace WindowCapture
