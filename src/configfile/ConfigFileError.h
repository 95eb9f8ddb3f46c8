// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

/// A configuration file that cannot be read, written or trusted. The
/// message is one line that says which file and why.
class ConfigFileError : public std::runtime_error
{
public:
    explicit ConfigFileError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};
