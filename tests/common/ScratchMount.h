// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

/// A small file system of the test's own, a tmpfs mounted in a temporary
/// folder: read-only, or full to the last byte, as a records folder on a
/// real system can be. Unmounted at the end. Mounting needs root (or the
/// capability to mount); where the machine refuses, unavailable() says why
/// and the test skips itself.
class ScratchMount
{
public:
    enum class State { ReadOnly, Full };

    /// setup runs while the file system can still be written, before it is
    /// made read-only or filled: a records file already there, say.
    template<typename Setup>
    ScratchMount(State state, Setup &&setup)
    {
        if (!m_dir.isValid()) {
            m_why = "no temporary folder";
            return;
        }
#ifdef Q_OS_LINUX
        const QByteArray target = QFile::encodeName(m_dir.path());
        if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") != 0) {
            m_why = std::string("a tmpfs cannot be mounted here (") + std::strerror(errno)
                    + "); the test needs root or CAP_SYS_ADMIN";
            return;
        }
        m_mounted = true;
        setup(path());
        if (state == State::ReadOnly) {
            if (::mount("tmpfs", target.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
                != 0)
                m_why = std::string("the tmpfs cannot be made read-only: ") + std::strerror(errno);
        } else {
            fill();
        }
#else
        m_why = "tmpfs mounts are made on Linux only";
#endif
    }
    explicit ScratchMount(State state)
        : ScratchMount(state, [](const QString &) {})
    {
    }
    ~ScratchMount()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
    }
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    /// Why the test cannot run here; empty when it can.
    const std::string &unavailable() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    /// Writes a file until the file system takes no more.
    void fill()
    {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly)) {
            m_why = "the tmpfs cannot be filled";
            return;
        }
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // The last partial block too: not a byte is left.
        while (filler.write("x", 1) == 1 && filler.flush()) {
        }
    }

    QTemporaryDir m_dir;
    std::string m_why;
    bool m_mounted = false;
};
