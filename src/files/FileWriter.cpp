// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QString systemReason(int error)
{
    return qt_error_string(error);
}

/// What the device says of its failure, or a plain word when it says nothing.
QString deviceReason(const QIODevice &device)
{
    const QString reason = device.errorString();
    return reason.isEmpty() || reason == u"Unknown error" ? QStringLiteral("the write did not complete") : reason;
}

/// Opens an existing node that is not a regular file where it is. A pipe
/// nobody reads would block the opening until someone does: it is refused.
std::optional<QString> openInPlace(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    mode &= ~QIODevice::Truncate;
#ifdef Q_OS_WIN
    file.setFileName(path);
    if (!file.open(mode | QIODevice::Unbuffered))
        return file.errorString();
    return std::nullopt;
#else
    const int handle = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        if (errno == ENXIO)
            return QStringLiteral("no program is reading from it");
        return systemReason(errno);
    }
    // Blocking again, so that a slow reader slows the writes instead of
    // failing them.
    const int flags = fcntl(handle, F_GETFL);
    if (flags < 0 || fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(handle);
        return systemReason(error);
    }
    if (!file.open(handle, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return file.errorString();
    }
    return std::nullopt;
#endif
}

std::optional<QString> writeInPlace(const QString &path, const FileWriter::Fill &fill)
{
    QFile file;
    if (const auto failure = openInPlace(file, path, QIODevice::WriteOnly))
        return failure;
    std::optional<QString> failure = fill(file);
    if (!failure && (!file.flush() || file.error() != QFileDevice::NoError))
        failure = deviceReason(file);
    file.close();
    if (!failure && file.error() != QFileDevice::NoError)
        failure = deviceReason(file);
    return failure;
}

std::optional<QString> writeBeside(const QString &path, const FileWriter::Fill &fill)
{
    QSaveFile file(path);
    // Writing straight into the target would leave it half written on a
    // failure, the very thing the file beside it is there to prevent.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    std::optional<QString> failure = fill(file);
    // The last bytes sit in the device's buffer until this flush, whose
    // failure the commit alone would not notice.
    if (!failure && (!file.flush() || file.error() != QFileDevice::NoError))
        failure = deviceReason(file);
    if (!failure)
        failure = FileWriter::syncToDisk(file);
    if (failure) {
        // The file beside the target goes with the object.
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return deviceReason(file);
    return std::nullopt;
}

} // namespace

std::optional<QString> FileWriter::syncToDisk(const QFileDevice &file)
{
    const int handle = file.handle();
    if (handle < 0)
        return QStringLiteral("the file has no handle to write through");
#ifdef Q_OS_WIN
    const bool synced = _commit(handle) == 0;
#else
    // EINVAL: a file system or a device that keeps nothing to sync.
    const bool synced = fsync(handle) == 0 || errno == EINVAL;
#endif
    if (!synced)
        return systemReason(errno);
    return std::nullopt;
}

bool FileWriter::isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

std::optional<QString> FileWriter::write(const QString &path, const Fill &fill)
{
    if (path.isEmpty())
        return QStringLiteral("no file name");
    return isSpecialFile(path) ? writeInPlace(path, fill) : writeBeside(path, fill);
}

std::optional<QString> FileWriter::write(const QString &path, const QByteArray &bytes)
{
    return write(path, [&bytes](QIODevice &device) { return writeAll(device, bytes); });
}

std::optional<QString> FileWriter::writeAll(QIODevice &device, const QByteArray &bytes)
{
    // A write the disk takes only part of says why only when the rest is
    // tried: the first one ends short with no error.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return deviceReason(device);
        done += written;
    }
    return std::nullopt;
}

std::optional<QString> FileWriter::openStream(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    if (isSpecialFile(path))
        return openInPlace(file, path, mode);
    if (QFileInfo(path).isDir())
        return QStringLiteral("it is a folder");
    file.setFileName(path);
    if (!file.open(mode))
        return file.errorString();
    return std::nullopt;
}
