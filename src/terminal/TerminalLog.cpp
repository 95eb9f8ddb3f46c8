// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalLog.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

/// Hands what the system holds of the file to the disk itself.
bool syncToDisk(int handle)
{
    if (handle < 0)
        return false;
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return fsync(handle) == 0;
#endif
}

} // namespace

TerminalLog::~TerminalLog()
{
    close();
}

bool TerminalLog::open(const QString &path, const QString &date)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_file.setFileName(QString());
        return false;
    }
    if (!put(fileText(QStringLiteral("Date: %1").arg(date))) || !put(fileText(QLatin1Char('\n') + Title))) {
        m_file.close();
        m_file.setFileName(QString());
        return false;
    }
    return true;
}

void TerminalLog::close()
{
    if (m_file.isOpen())
        m_file.close();
}

void TerminalLog::write(const QString &text)
{
    if (m_file.isOpen())
        put(fileText(QLatin1Char('\n') + text));
}

QByteArray TerminalLog::fileText(const QString &text)
{
    QByteArray bytes = text.toLatin1();
    bytes.replace("\n", "\r\n");
    return bytes;
}

bool TerminalLog::put(const QByteArray &bytes)
{
    // On the disk at once, past the system's own cache too: what the user
    // saw must survive a crash or a power cut.
    return m_file.write(bytes) == bytes.size() && m_file.flush() && syncToDisk(m_file.handle());
}
