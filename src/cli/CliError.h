// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

/// A failure that ends a command: one line for standard error and the
/// exit status it gives.
class CliError : public std::runtime_error
{
public:
    static constexpr int Trouble = 2;

    explicit CliError(const QString &message, int exitStatus = Trouble)
        : std::runtime_error(message.toStdString())
        , m_exitStatus(exitStatus)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    int exitStatus() const { return m_exitStatus; }

private:
    int m_exitStatus = Trouble;
};
