// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KindStatistics.h"
#include "StatisticsFilter.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct CliOptions;
struct RecordsOptions;
class QTextStream;

/// "stats": yield and process capability of the records that match, as a
/// table, JSON or CSV, added up by the database where the records are
/// configured. Opens no port.
class StatsCommand
{
public:
    StatsCommand(const CliOptions &options, QTextStream &out);

    /// 0; a database that cannot be read is a CliError.
    int run();

    /// The records options as the statistics' filter.
    static StatisticsFilter filterOf(const RecordsOptions &options);

    /// Each kind's outcomes and yield, then its measurements in columns.
    static QString table(const QList<KindStatistics> &kinds);
    /// {"kinds": [{"kind", "records", "pass", "fail", "aborted", "done",
    /// "yield", "measurements": [{"name", "unit", "n", "mean", "stddev",
    /// "min", "max", "lower", "upper", "cpk"}]}]}, null where a figure does
    /// not exist.
    static QJsonObject json(const QList<KindStatistics> &kinds);
    /// One row a measurement, the kind's figures repeated; a kind without
    /// measurements has one row with the measurement's fields empty.
    static QString csv(const QList<KindStatistics> &kinds);

    /// A figure for people: six significant digits.
    static QString number(double value);
    static QString number(const std::optional<double> &value);
    /// "92.5 %", or "-" when there is no yield.
    static QString percent(const std::optional<double> &fraction);

private:
    const CliOptions &m_options;
    QTextStream &m_out;
};
