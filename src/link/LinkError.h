// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

/// A failure of the serial port (not open, no room in the output buffer,
/// cannot be opened). It ends the handler that raised it; the handler's edge
/// shows it as an error report.
class LinkError : public std::runtime_error
{
public:
    explicit LinkError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};
