// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalLog.h"

#include "FileWriter.h"

#include <QFile>
#include <QFileInfo>

namespace {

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
    if (!m_device || !openDevice(path)) {
        m_device.reset();
        return false;
    }
    m_path = path;
    m_kept = 0;
    if (!put(fileText(QStringLiteral("Date: %1").arg(date))) || !put(fileText(QLatin1Char('\n') + Title))) {
        m_device.reset();
        // Part of a header is no log: nothing is left that looks like one.
        if (isRegularFile(path))
            QFile::remove(path);
        m_path.clear();
        return false;
    }
    return true;
}

bool TerminalLog::isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile() && !FileWriter::isSpecialFile(path);
}

bool TerminalLog::openDevice(const QString &path)
{
    // Every text goes to the disk as it comes: a buffer would only hide
    // the reason a write failed.
    constexpr QIODevice::OpenMode Mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered;
    // A file is opened as every stream of lines is: a pipe nobody reads is
    // refused at once instead of holding the window until someone does.
    if (auto *file = qobject_cast<QFile *>(m_device.get()))
        return !FileWriter::openStream(*file, path, Mode);
    return m_device->open(Mode);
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
    // A text the failure cut short would read as one the sensor sent.
    if (isRegularFile(m_path) && QFileInfo(m_path).size() > m_kept)
        QFile::resize(m_path, m_kept);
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
    if (const std::optional<QString> failure = FileWriter::writeAll(*m_device, bytes)) {
        m_error = *failure;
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
    m_error = FileWriter::syncToDisk(*file).value_or(QString());
    if (!m_error.isEmpty())
        return false;
    m_kept = file->size();
    return true;
}
