// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

/// The terminal's log file: a header, then every logged text on a line of
/// its own. Lines break with carriage return and line feed on every
/// platform, with no break after the last text, and every text is flushed
/// to the disk as it is written, so a crash or a power cut loses nothing
/// already shown.
class TerminalLog
{
public:
    static inline const QString Title = QStringLiteral("VerroLink Terminal Data");

    TerminalLog() = default;
    ~TerminalLog();
    TerminalLog(const TerminalLog &) = delete;
    TerminalLog &operator=(const TerminalLog &) = delete;

    /// Creates or truncates the file and writes the header: "Date: " and
    /// date, then the title. False, and nothing open, when the file cannot
    /// be opened or written.
    bool open(const QString &path, const QString &date);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString fileName() const { return m_file.fileName(); }

    /// A line break and text, when the log is open. Characters outside
    /// Latin-1 are written as "?", as an 8-bit text file holds them.
    void write(const QString &text);

    /// text as the file holds it: 8-bit, and every line feed, one inside
    /// the text included, written as carriage return and line feed.
    static QByteArray fileText(const QString &text);

private:
    bool put(const QByteArray &bytes);

    QFile m_file;
};
