// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

class QFile;
class QFileDevice;

/// Every file the programs write goes through here, so that a write that
/// fails (a full disk, a removed medium) is an error and never a file that
/// looks written.
///
/// A regular file, or a new one, is written beside the target and put in
/// its place only once every byte is written and on the disk: a failure
/// leaves the file that was there untouched and no part of the new one. A
/// target that exists and is not a regular file (a device, a pipe) is never
/// replaced: it is written in place, every write checked.
class FileWriter
{
public:
    /// Writes the file's contents into the device; the reason when it
    /// cannot. A write the fill does not check itself is caught all the
    /// same: the device remembers that it failed.
    using Fill = std::function<std::optional<QString>(QIODevice &device)>;

    /// The system's reason when path cannot be written, else nothing.
    static std::optional<QString> write(const QString &path, const Fill &fill);
    static std::optional<QString> write(const QString &path, const QByteArray &bytes);

    /// Writes all of bytes; the device's reason when it cannot.
    static std::optional<QString> writeAll(QIODevice &device, const QByteArray &bytes);

    /// Opens path for a stream of writes that go to the file as they come
    /// (a log, a recording), in place: a regular file is emptied first, a
    /// pipe without a reader is refused at once instead of waiting for one,
    /// a folder is refused. The reason when it cannot be opened.
    static std::optional<QString> openStream(QFile &file, const QString &path,
                                             QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate);

    /// Hands what the system holds of the file to the disk itself; the
    /// system's reason when it cannot.
    static std::optional<QString> syncToDisk(const QFileDevice &file);

    /// Whether path names something that exists and is not a regular file
    /// nor a folder (a device, a pipe, a socket), links followed.
    static bool isSpecialFile(const QString &path);
};
