// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The options of the records and report commands, parsed and checked
/// like the others before anything is opened.
struct RecordsOptions {
    QString sensor;
    QString station;
    /// --since DATE: milliseconds since 1970-01-01 UTC.
    std::optional<qint64> sinceMs;
    /// --until DATE: milliseconds since 1970-01-01 UTC; records before then.
    std::optional<qint64> untilMs;
    std::optional<ActionRecord::Kind> kind;
    bool csv = false;
    /// report --line: the line's statistics instead of one sensor's report.
    bool line = false;
    QString pdf;
    QString html;
    /// records import FILE: the file of records to load.
    QString importFile;

    static constexpr const char *ImportWord = "import";

    /// One of the options above.
    static bool isOption(const QString &option);
    static bool takesValue(const QString &option);
    /// Applies one option; why its value is refused, or an empty text.
    QString apply(const QString &option, const QString &value);

    /// The options each command takes.
    static QStringList recordsOptions();
    static QStringList reportOptions();
    static QStringList statsOptions();
    static QString recordsHelp();
    /// Takes "import FILE" from the records command's arguments; why they
    /// are refused, or an empty text. given: the options besides them.
    QString takeImport(QStringList &positional, const QStringList &given);
    static QString reportHelp();
    static QString statsHelp();

    /// An ISO 8601 date ("2025-03-04", the start of that day in UTC) or
    /// date and time ("2025-03-04T10:15", "…:30Z", "…+01:00"; UTC when no
    /// offset is given).
    static std::optional<qint64> parseSince(const QString &text);
    /// The end of a period, not itself in it: a date alone takes that whole
    /// day in (the start of the next day, UTC); a date and time is the
    /// first moment left out.
    static std::optional<qint64> parseUntil(const QString &text);
};
