// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

/// Places where a write fails as it does on a real machine: a file system
/// with no room left, and a device that takes no byte. Made by the test
/// where the machine allows it; otherwise why not, for GTEST_SKIP.
namespace WriteTargets {

inline bool isCharacterDevice(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

/// A tmpfs of a few KB mounted on a folder of the test's own (root only),
/// unmounted at the end with whatever is in it.
class FullFileSystem
{
public:
    static constexpr int SizeKb = 16;
    static inline const QString Filler = QStringLiteral("filler");

    FullFileSystem()
    {
        if (!m_dir.isValid()) {
            m_why = "no temporary folder";
            return;
        }
        if (::geteuid() != 0) {
            m_why = "mounting a small file system to fill needs root";
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(SizeKb) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
            m_why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~FullFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    /// Empty when the file system is there.
    const std::string &unavailable() const { return m_why; }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    /// Takes every byte that is left; true once a write was refused for room.
    bool fill() const
    {
        QFile filler(path(Filler));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(1024, 'x');
        for (int i = 0; i <= SizeKb; ++i) {
            if (filler.write(block) != block.size())
                return true;
        }
        return false;
    }
    void unfill() const { QFile::remove(path(Filler)); }
    /// What the folder holds besides the filler.
    QStringList entries() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(Filler);
        return names;
    }

private:
    QTemporaryDir m_dir;
    std::string m_why;
    bool m_mounted = false;
};

/// A character device like /dev/full (every write refused for room): as
/// root a node of the test's own in its folder, so that a program that
/// replaced it would replace nothing of the machine's; otherwise /dev/full
/// itself, which only root could replace.
class FullDevice
{
public:
    FullDevice()
    {
        if (::geteuid() == 0 && m_dir.isValid()) {
            const QString node = m_dir.filePath(QStringLiteral("full"));
            if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
                m_path = node;
                return;
            }
        }
        if (isCharacterDevice(QStringLiteral("/dev/full")) && ::access("/dev/full", W_OK) == 0)
            m_path = QStringLiteral("/dev/full");
    }

    /// Empty when there is none to write to.
    std::string unavailable() const { return m_path.isEmpty() ? "no writable /dev/full and no right to make one" : ""; }
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace WriteTargets
