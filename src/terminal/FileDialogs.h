// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

/// The file dialogs the application asks, behind an interface so tests can
/// answer them. Each is awaited: the dialog opens and the asker goes on
/// once it is answered.
class FileDialogs
{
public:
    /// What a file dialog shows and asks.
    struct Request {
        QString title;
        /// Name filters, "Text file (*.txt)"; the first is selected.
        QStringList filters;
        /// Added to a name typed without one (save dialogs).
        QString defaultSuffix;
        /// The file or folder the dialog starts at.
        QString start;
    };
    using SaveRequest = Request;

    FileDialogs() = default;
    virtual ~FileDialogs() = default;
    FileDialogs(const FileDialogs &) = delete;
    FileDialogs &operator=(const FileDialogs &) = delete;

    /// The chosen file's full name; nothing when the user cancelled. An
    /// existing file is only chosen after the user agreed to replace it.
    virtual QCoro::Task<std::optional<QString>> askSaveFileName(Request request) = 0;
    /// An existing file's full name; nothing when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> askOpenFileName(Request request) = 0;
};
