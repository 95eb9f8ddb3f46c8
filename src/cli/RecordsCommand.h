// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QList>
#include <QString>

struct CliOptions;
class QTextStream;

/// "records": the production records that match, as a table, JSON or CSV;
/// "records import FILE": a file of records loaded into them. Reads and
/// writes where the records are configured; opens no port.
class RecordsCommand
{
public:
    RecordsCommand(const CliOptions &options, QTextStream &out);

    /// 0; a database that cannot be read or written, or a malformed file,
    /// is a CliError.
    int run();

    /// Time (UTC), sensor, action, outcome, station, operator and summary,
    /// in columns as wide as their widest text.
    static QString table(const QList<ActionRecord> &records);
    static QString csv(const QList<ActionRecord> &records);
    static QString json(const QList<ActionRecord> &records);

private:
    int importFile();

    const CliOptions &m_options;
    QTextStream &m_out;
};
