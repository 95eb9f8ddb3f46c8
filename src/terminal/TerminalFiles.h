// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileDialogs.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FileOpener;
class TerminalLog;
class TerminalPage;
struct Session;

/// The two ways the terminal traffic leaves the screen: the log file,
/// started and stopped with "&Logging", and the export of the history to
/// "verrolink.csv", opened in the desktop's spreadsheet application.
class TerminalFiles : public QObject
{
    Q_OBJECT

public:
    /// Shows a text in the status bar's log field.
    using StatusText = std::function<void(const QString &)>;

    static inline const QString LogCaption = QStringLiteral("&Logging");
    static inline const QString StopLogCaption = QStringLiteral("Stop &Log");
    static inline const QString LogClosedText = QStringLiteral("Log file closed.");
    static inline const QString FileErrorMessage =
        QStringLiteral("Can't perform one of the following file operations: Open, Close.");
    /// The status bar and the message after a log write failed: the
    /// system's reason, and the file's name.
    static inline const QString LogFailedText = QStringLiteral("Log file closed: %1");
    static inline const QString LogWriteErrorMessage =
        QStringLiteral("The log file %1 could not be written (%2). Logging has stopped; everything logged before is "
                       "kept in the file.");
    static inline const QString ExportErrorMessage = QStringLiteral("Cant create file, Ensure Excel is not running");
    /// The export is written but no application took it: where it is.
    static inline const QString NotOpenedMessage =
        QStringLiteral("The history is saved in %1, but no application opened it. Open the file in a spreadsheet "
                       "application to see it.");

    TerminalFiles(Session &session, TerminalPage &terminal, TerminalLog &log, StatusText statusText,
                  QObject *parent = nullptr);
    ~TerminalFiles() override;

    QCoro::Task<> BtnLogClick();
    QCoro::Task<> BtnExcelClick();
    /// Whether texts reach the log file: not once the log was closed,
    /// whoever closed it.
    bool isLogging() const;

    /// The save dialog of the log file.
    static FileDialogs::SaveRequest logFileRequest();
    /// Where the export is written by default: the user's own application
    /// data directory, which every user may write on every platform.
    static QString defaultExportDirectory();

    /// Replace the platform's dialogs and opener (tests).
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);
    void setFileOpener(std::unique_ptr<FileOpener> opener);
    void setExportDirectory(const QString &directory) { m_exportDirectory = directory; }
    QString exportDirectory() const { return m_exportDirectory; }
    QString exportPath() const;

private:
    void stopLogging();
    /// Logging ends as the button would end it, and the user is told why.
    void logWriteFailed(const QString &reason);
    QCoro::Task<> showWriteFailure(QString text);
    bool writeExport(const QString &path) const;

    Session &m_session;
    TerminalPage &m_terminal;
    TerminalLog &m_log;
    StatusText m_statusText;
    std::unique_ptr<FileDialogs> m_dialogs;
    std::unique_ptr<FileOpener> m_opener;
    QString m_exportDirectory;
    bool m_logging = false;
};
