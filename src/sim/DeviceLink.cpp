// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceLink.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps one symbolic link in step with the current device. pointAt() creates a temporary link
// beside the path, renames it into place and only then records the target, so a failed call leaves
// the record as it was. remove(), which the destructor also calls, deletes the link only if it
// still holds the recorded target.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

DeviceLink::DeviceLink(const QString &path)
    : m_path(path)
    , m_pathBytes(QFile::encodeName(path))
{
}

DeviceLink::~DeviceLink()
{
    remove();
}

bool DeviceLink::pointAt(const QString &target)
{
    m_error.clear();
    struct stat st {};
    // lstat() examines the link itself, so a dangling link may be replaced; a missing path fails
    // the call and passes too.
    if (::lstat(m_pathBytes.constData(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        m_error = QStringLiteral("%1 exists and is not a symbolic link").arg(m_path);
        return false;
    }
    const QByteArray targetBytes = QFile::encodeName(target);
    // Made beside the link and renamed over it: rename replaces atomically.
    const QByteArray temporary = m_pathBytes + ".new-" + QByteArray::number(qint64(::getpid()));
    ::unlink(temporary.constData());
    // symlink() refuses an existing name, hence the unlink of any leftover above.
    if (::symlink(targetBytes.constData(), temporary.constData()) != 0) {
        m_error = QStringLiteral("cannot create the link %1: %2").arg(m_path, systemError());
        return false;
    }
    if (::rename(temporary.constData(), m_pathBytes.constData()) != 0) {
        // The error text is taken before the unlink below can change errno.
        m_error = QStringLiteral("cannot create the link %1: %2").arg(m_path, systemError());
        ::unlink(temporary.constData());
        return false;
    }
    m_target = targetBytes;
    return true;
}

void DeviceLink::remove()
{
    if (m_target.isEmpty())
        return;
    char buffer[4096];
    const ssize_t n = ::readlink(m_pathBytes.constData(), buffer, sizeof buffer);
    // readlink() adds no terminating zero, so the length must come from n.
    if (n >= 0 && QByteArray(buffer, qsizetype(n)) == m_target)
        ::unlink(m_pathBytes.constData());
    m_target.clear();
}
