// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalLog.h"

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
    if (!put(QStringLiteral("Date: %1").arg(date).toLatin1()) || !put("\r\n" + Title.toLatin1())) {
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
        put("\r\n" + text.toLatin1());
}

bool TerminalLog::put(const QByteArray &bytes)
{
    // Flushed at once: what the user saw must already be on the disk.
    return m_file.write(bytes) == bytes.size() && m_file.flush();
}
