// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The file dialogs the terminal asks, behind an interface so tests can
/// answer them.
class FileDialogs
{
public:
    /// What a save dialog shows and asks.
    struct SaveRequest {
        QString title;
        /// Name filters, "Text file (*.txt)"; the first is selected.
        QStringList filters;
        /// Added to a name typed without one.
        QString defaultSuffix;
    };

    FileDialogs() = default;
    virtual ~FileDialogs() = default;
    FileDialogs(const FileDialogs &) = delete;
    FileDialogs &operator=(const FileDialogs &) = delete;

    /// The chosen file's full name; nothing when the user cancelled. An
    /// existing file is only chosen after the user agreed to replace it.
    virtual std::optional<QString> askSaveFileName(const SaveRequest &request) = 0;
};
