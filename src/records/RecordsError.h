// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

/// A records database that cannot be opened, read or written: one line
/// that says what and where.
class RecordsError : public std::runtime_error
{
public:
    explicit RecordsError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};
