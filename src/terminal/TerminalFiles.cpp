// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalFiles.h"

#include "DesktopFileOpener.h"
#include "FileWriter.h"
#include "HandlerGuard.h"
#include "HistoryExport.h"
#include "PromptService.h"
#include "QtFileDialogs.h"
#include "Session.h"
#include "SessionModel.h"
#include "TerminalLog.h"
#include "TerminalPage.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

// Keeps the log file and the export of the terminal's history. Logged texts arrive through the
// model's lineLogged signal and go to the log only while m_logging is set: BtnLogClick sets it
// once the log has opened, stopLogging and logWriteFailed clear it, and the button's caption and
// the status text change with it. The export does not depend on the log: it writes the page's
// undecorated lines and then hands the file to the opener.
TerminalFiles::TerminalFiles(Session &session, TerminalPage &terminal, TerminalLog &log, StatusText statusText,
                             QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_terminal(terminal)
    , m_log(log)
    , m_statusText(std::move(statusText))
    , m_dialogs(std::make_unique<QtFileDialogs>(&terminal))
    , m_opener(std::make_unique<DesktopFileOpener>())
    , m_exportDirectory(defaultExportDirectory())
{
    connect(m_terminal.BtnLog(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts, BtnLogClick()); });
    connect(m_terminal.BtnExcel(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts, BtnExcelClick()); });
    // Every text the terminal logs arrives here; it is written while logging.
    connect(&m_session.model, &SessionModel::lineLogged, this, [this](const QString &text) {
        // A failing write calls logWriteFailed before it returns, so m_logging is already false
        // when the next text arrives.
        if (m_logging)
            m_log.write(text);
    });
    // The log may outlive this object while the window is taken down.
    m_log.setFailureHandler([files = QPointer<TerminalFiles>(this)](const QString &reason) {
        // The QPointer turns null when this object is destroyed, so a handler the log still holds
        // then does nothing.
        if (files)
            files->logWriteFailed(reason);
    });
}

// Defaulted here, where FileOpener is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
TerminalFiles::~TerminalFiles() = default;

FileDialogs::SaveRequest TerminalFiles::logFileRequest()
{
    return {QStringLiteral("Save log file as..."),
            {QStringLiteral("Text file (*.txt)"), QStringLiteral("Log file (*.log)")},
            QStringLiteral("txt"),
            {}};
}

QString TerminalFiles::defaultExportDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void TerminalFiles::setFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

void TerminalFiles::setFileOpener(std::unique_ptr<FileOpener> opener)
{
    m_opener = std::move(opener);
}

bool TerminalFiles::isLogging() const
{
    // A close() made elsewhere on the shared log leaves m_logging set, so both are asked.
    return m_logging && m_log.isOpen();
}

QString TerminalFiles::exportPath() const
{
    return QDir(m_exportDirectory).filePath(HistoryExport::FileName);
}

QCoro::Task<> TerminalFiles::BtnLogClick()
{
    // After a close made elsewhere the flag and the caption are still set; the click then resets
    // them instead of asking for a name.
    if (m_logging || m_terminal.BtnLog()->text() == StopLogCaption) {
        stopLogging();
        co_return;
    }

    const std::optional<QString> chosen = co_await m_dialogs->askSaveFileName(logFileRequest());
    if (!chosen)
        co_return;
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    if (!m_log.open(*chosen, date)) {
        // Either button only closes the box.
        co_await m_session.prompts.message(FileErrorMessage, QStringLiteral("File Error"),
                                           PromptService::Buttons::OkCancel);
        co_return;
    }
    m_statusText(QStringLiteral("Logging to ") + QDir::toNativeSeparators(QFileInfo(*chosen).absoluteFilePath()));
    m_terminal.BtnLog()->setText(StopLogCaption);
    m_logging = true;
}

void TerminalFiles::stopLogging()
{
    m_terminal.BtnLog()->setText(LogCaption);
    m_statusText(LogClosedText);
    m_logging = false;
    m_log.close();
}

void TerminalFiles::logWriteFailed(const QString &reason)
{
    // The log has closed itself; the page says so at once, so that no one
    // takes "Logging to" for lines that are no longer kept.
    const QString path = QDir::toNativeSeparators(QFileInfo(m_log.fileName()).absoluteFilePath());
    // Flag and caption are reset together: with either left as it was, the next click would stop
    // the log instead of asking for a file.
    m_logging = false;
    m_terminal.BtnLog()->setText(LogCaption);
    m_statusText(LogFailedText.arg(reason));
    // One arg() call with both values fills %1 and %2 in a single pass, so a path containing "%2"
    // stays as it is. The coroutine takes the text by value, as it may still need it after this
    // function has returned.
    runGuarded(m_session.prompts, showWriteFailure(LogWriteErrorMessage.arg(path, reason)));
}

QCoro::Task<> TerminalFiles::showWriteFailure(QString text)
{
    co_await m_session.prompts.message(text, QStringLiteral("File Error"));
}

QCoro::Task<> TerminalFiles::BtnExcelClick()
{
    const QString path = exportPath();
    if (!writeExport(path)) {
        co_await m_session.prompts.message(ExportErrorMessage, QStringLiteral("Error"));
        co_return;
    }
    // The desktop says only that nothing opened the file; the file itself
    // is written and where the user can open it.
    if (m_opener->open(path))
        co_await m_session.prompts.message(NotOpenedMessage.arg(QDir::toNativeSeparators(path)),
                                           QStringLiteral("Warning"));
}

bool TerminalFiles::writeExport(const QString &path) const
{
    // The application's own data directory may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // FileWriter::write gives a value that tests true on failure, hence the negation.
    return !FileWriter::write(path, HistoryExport::fileBytes(m_terminal.historyLines()));
}
