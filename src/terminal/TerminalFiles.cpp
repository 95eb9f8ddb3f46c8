// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalFiles.h"

#include "DesktopFileOpener.h"
#include "HandlerGuard.h"
#include "HistoryExport.h"
#include "PromptService.h"
#include "QtFileDialogs.h"
#include "Session.h"
#include "SessionFlags.h"
#include "TerminalLog.h"
#include "TerminalPage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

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
            [this] { runGuarded(m_session.prompts, [this] { BtnLogClick(); }); });
    connect(m_terminal.BtnExcel(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts, [this] { BtnExcelClick(); }); });
    // The log may outlive this object while the window is taken down.
    m_log.setFailureHandler([files = QPointer<TerminalFiles>(this)](const QString &reason) {
        if (files)
            files->logWriteFailed(reason);
    });
}

TerminalFiles::~TerminalFiles() = default;

FileDialogs::SaveRequest TerminalFiles::logFileRequest()
{
    return {QStringLiteral("Save log file as..."),
            {QStringLiteral("Text file (*.txt)"), QStringLiteral("Log file (*.log)")},
            QStringLiteral("txt")};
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

QString TerminalFiles::exportPath() const
{
    return QDir(m_exportDirectory).filePath(HistoryExport::FileName);
}

void TerminalFiles::BtnLogClick()
{
    if (m_session.flags.Logging || m_terminal.BtnLog()->text() == StopLogCaption) {
        stopLogging();
        return;
    }

    const std::optional<QString> chosen = m_dialogs->askSaveFileName(logFileRequest());
    if (!chosen)
        return;
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    if (!m_log.open(*chosen, date)) {
        // Either button only closes the box.
        m_session.prompts.message(FileErrorMessage, QStringLiteral("File Error"), PromptService::Buttons::OkCancel);
        return;
    }
    m_statusText(QStringLiteral("Logging to ") + QDir::toNativeSeparators(QFileInfo(*chosen).absoluteFilePath()));
    m_terminal.BtnLog()->setText(StopLogCaption);
    m_session.flags.Logging = true;
}

void TerminalFiles::stopLogging()
{
    m_terminal.BtnLog()->setText(LogCaption);
    m_statusText(LogClosedText);
    m_session.flags.Logging = false;
    m_log.close();
}

void TerminalFiles::logWriteFailed(const QString &reason)
{
    // The log has closed itself; the page says so at once, so that no one
    // takes "Logging to" for lines that are no longer kept.
    const QString path = QDir::toNativeSeparators(QFileInfo(m_log.fileName()).absoluteFilePath());
    m_session.flags.Logging = false;
    m_terminal.BtnLog()->setText(LogCaption);
    m_statusText(LogFailedText.arg(reason));
    m_session.prompts.message(LogWriteErrorMessage.arg(path, reason), QStringLiteral("File Error"));
}

void TerminalFiles::BtnExcelClick()
{
    const QString path = exportPath();
    if (!writeExport(path)) {
        m_session.prompts.message(ExportErrorMessage, QStringLiteral("Error"));
        return;
    }
    if (const std::optional<QString> failure = m_opener->open(path))
        m_session.prompts.message(QStringLiteral("Exception ") + *failure, QStringLiteral("VerroLink"));
}

bool TerminalFiles::writeExport(const QString &path) const
{
    // The application's own data directory may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = HistoryExport::fileBytes(HistoryExport::lines(*m_terminal.MMresponse()->document()));
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written && file.error() == QFile::NoError;
}
