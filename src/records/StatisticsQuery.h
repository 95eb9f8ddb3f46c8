// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DailyYield.h"
#include "Histogram.h"
#include "KindStatistics.h"
#include "MeasurementPoint.h"
#include "RecordRanges.h"
#include "StatisticsFilter.h"

#include <QList>
#include <QStringList>
#include <QVariantList>


/// The production statistics, added up by the database: SQL aggregates
/// over the records that match, the same statements on SQLite and on
/// PostgreSQL, so that only the figures cross the connection and a
/// million records are summed where they lie. A database without records
/// tables has no records.
class StatisticsQuery
{
public:
    explicit StatisticsQuery(RecordConnection &connection);

    /// Every kind with records, in the order the menus list the kinds (a
    /// newer program's after them, by name), each with its outcomes and
    /// its measurements in the order the records list them.
    QList<KindStatistics> kinds(const StatisticsFilter &filter);
    /// The stations that kept records of the period, by name; the filter's
    /// station is not applied.
    QStringList stations(const StatisticsFilter &filter);
    /// The latest values of one measurement, at most limit, in time order.
    QList<MeasurementPoint> series(const StatisticsFilter &filter, const MeasurementKey &key, int limit);
    /// Every value of one measurement counted into the given bins.
    Histogram histogram(const StatisticsFilter &filter, const MeasurementKey &key, Histogram bins);
    /// The records of one kind by station and day (UTC), in time order.
    QList<DailyYield> dailyYield(const StatisticsFilter &filter, const QString &kind);

private:
    struct Where {
        QString condition;
        QVariantList values;
    };
    /// The filter as a condition on action_record r, its values bound.
    static Where where(const StatisticsFilter &filter);
    /// where() of the filter for one measurement, with the key's condition
    /// on record_measurement m.
    static Where where(const StatisticsFilter &filter, const MeasurementKey &key);
    /// where() limited to one range of a table's rows, rowid naming them.
    static Where within(const Where &where, const RecordRanges::Range &range, const char *rowid);
    QList<MeasurementStatistics> measurements(const Where &where);
    /// Σ (value − reference) and its squares for one measurement.
    void sumsFrom(const Where &where, const MeasurementKey &key, double reference, qint64 &n, double &sum,
                  double &squares);
    bool hasTables();

    RecordConnection &m_connection;
};
