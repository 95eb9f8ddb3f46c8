// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

/// The terminal's log file: a header, then every logged text on a line of
/// its own. Lines break with carriage return and line feed on every
/// platform, with no break after the last text, and every text is flushed
/// to the disk as it is written, so a crash or a power cut loses nothing
/// already shown. The first write that fails closes the log, with all that
/// was written before it, and says why.
class TerminalLog
{
public:
    static inline const QString Title = QStringLiteral("VerroLink Terminal Data");

    /// Makes the device a log is written to, not yet open; a file by
    /// default.
    using DeviceFactory = std::function<std::unique_ptr<QIODevice>(const QString &path)>;
    /// Told the system's reason when a write fails; the log is closed by then.
    using FailureHandler = std::function<void(const QString &reason)>;

    TerminalLog();
    ~TerminalLog();
    TerminalLog(const TerminalLog &) = delete;
    TerminalLog &operator=(const TerminalLog &) = delete;

    /// Creates or truncates the file and writes the header: "Date: " and
    /// date, then the title. False, and nothing open, when the file cannot
    /// be opened or written.
    bool open(const QString &path, const QString &date);
    void close();
    bool isOpen() const { return m_device && m_device->isOpen(); }
    QString fileName() const { return m_path; }

    /// A line break and text, when the log is open. Characters outside
    /// Latin-1 are written as "?", as an 8-bit text file holds them. A write
    /// that fails (a full disk, a removed medium, a revoked permission)
    /// closes the log and tells the failure handler.
    void write(const QString &text);

    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

    /// text as the file holds it: 8-bit, and every line feed, one inside
    /// the text included, written as carriage return and line feed.
    static QByteArray fileText(const QString &text);

    /// Writes to devices of the factory's making instead of files (tests).
    void setDeviceFactory(DeviceFactory factory);

private:
    /// Writes bytes through to the disk; false, with m_error set, when any
    /// step fails.
    bool put(const QByteArray &bytes);
    /// Opens the new device for writing, emptied.
    bool openDevice(const QString &path);
    static bool isRegularFile(const QString &path);

    DeviceFactory m_factory;
    FailureHandler m_onFailure;
    QString m_error;
    std::unique_ptr<QIODevice> m_device;
    QString m_path;
    /// How much of the file holds whole texts that reached the disk.
    qint64 m_kept = 0;
};
