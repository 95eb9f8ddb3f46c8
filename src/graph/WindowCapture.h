// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <optional>

class QWidget;

/// A picture of a window as the Capture button saves it.
namespace WindowCapture {

/// An image of the window's outer size (its frame included) with what the
/// window shows drawn from the top-left corner. The frame's share, which
/// the window cannot draw, is filled with the window's background colour.
QImage grab(QWidget &window);

/// Saves the image as a Windows bitmap at path, replacing any file there;
/// a file already there stays whole when the new one cannot be written, and
/// a device or a pipe of that name is written in place, never replaced.
/// The reason, ready to show, when it cannot be saved.
std::optional<QString> saveBitmap(const QImage &image, const QString &path);

/// Saves the image in the format at path as FileWriter writes a file; the
/// system's or the encoder's reason when it cannot.
std::optional<QString> saveImage(const QImage &image, const QString &path, const char *format);

} // namespace WindowCapture
