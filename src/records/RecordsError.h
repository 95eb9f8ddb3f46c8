// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

/// A records database that cannot be opened, read or written: one line
/// that says what and where.
class RecordsError : public std::runtime_error
{
public:
    enum class Cause {
        Other,
        /// The SQLite file is there but is not a database: trying again
        /// will not help, and nothing may be written into it.
        NotADatabase,
        /// The SQLite file is a damaged database; the same holds.
        Damaged,
    };

    explicit RecordsError(const QString &message, Cause cause = Cause::Other)
        : std::runtime_error(message.toStdString())
        , m_cause(cause)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    Cause cause() const { return m_cause; }
    /// A file that cannot be used as a database: not one, or damaged.
    bool isUnusableFile() const { return m_cause == Cause::NotADatabase || m_cause == Cause::Damaged; }

private:
    Cause m_cause = Cause::Other;
};
