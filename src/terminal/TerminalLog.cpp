// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalLog.h"

#include <QFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

/// Hands what the system holds of the file to the disk itself; the
/// system's reason when it cannot, empty when done.
QString syncToDisk(int handle)
{
    if (handle < 0)
        return QStringLiteral("The file has no handle to write through");
#ifdef Q_OS_WIN
    const bool synced = _commit(handle) == 0;
#else
    const bool synced = fsync(handle) == 0;
#endif
    return synced ? QString() : qt_error_string(errno);
}

std::unique_ptr<QIODevice> openFile(const QString &path)
{
    return std::make_unique<QFile>(path);
}

} // namespace

TerminalLog::TerminalLog()
    : m_factory(openFile)
{
}

TerminalLog::~TerminalLog()
{
    close();
}

void TerminalLog::setDeviceFactory(DeviceFactory factory)
{
    m_factory = factory ? std::move(factory) : DeviceFactory(openFile);
}

bool TerminalLog::open(const QString &path, const QString &date)
{
    close();
    m_device = m_factory(path);
    if (!m_device || !m_device->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_device.reset();
        return false;
    }
    m_path = path;
    if (!put(fileText(QStringLiteral("Date: %1").arg(date))) || !put(fileText(QLatin1Char('\n') + Title))) {
        m_device.reset();
        m_path.clear();
        return false;
    }
    return true;
}

void TerminalLog::close()
{
    if (m_device && m_device->isOpen())
        m_device->close();
}

void TerminalLog::write(const QString &text)
{
    if (!isOpen() || put(fileText(QLatin1Char('\n') + text)))
        return;
    // Lines written after a failure would be lost without a word; what is
    // in the file already stays there.
    const QString reason = m_error;
    close();
    if (m_onFailure)
        m_onFailure(reason);
}

QByteArray TerminalLog::fileText(const QString &text)
{
    QByteArray bytes = text.toLatin1();
    bytes.replace("\n", "\r\n");
    return bytes;
}

bool TerminalLog::put(const QByteArray &bytes)
{
    if (m_device->write(bytes) != bytes.size()) {
        m_error = m_device->errorString();
        return false;
    }
    // On the disk at once, past the system's own cache too: what the user
    // saw must survive a crash or a power cut.
    auto *file = qobject_cast<QFileDevice *>(m_device.get());
    if (!file)
        return true;
    if (!file->flush()) {
        m_error = file->errorString();
        return false;
    }
    m_error = syncToDisk(file->handle());
    return m_error.isEmpty();
}
