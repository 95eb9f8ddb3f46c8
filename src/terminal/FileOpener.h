// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

/// Opens a file in the application the desktop uses for its kind (a
/// spreadsheet for a ".csv"), behind an interface so tests start nothing.
class FileOpener
{
public:
    FileOpener() = default;
    virtual ~FileOpener() = default;
    FileOpener(const FileOpener &) = delete;
    FileOpener &operator=(const FileOpener &) = delete;

    /// Nothing when the file was handed on; otherwise why it was not.
    virtual std::optional<QString> open(const QString &path) = 0;
};
