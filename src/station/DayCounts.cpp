// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayCounts.h"

namespace {

// Selects a station's production calibrations since local midnight and tallies them. filter()
// describes the records to read and count() applies the same three conditions again, so a list
// holding other records still gives the right figures. Both take the day's start from here and
// must agree on it.
qint64 dayStartMs(const QDateTime &now)
{
    return now.toLocalTime().date().startOfDay().toMSecsSinceEpoch();
}

} // namespace

RecordFilter DayCounts::filter(const QString &station, const QDateTime &now)
{
    RecordFilter f;
    f.station = station;
    f.sinceMs = dayStartMs(now);
    f.kind = ActionRecord::Kind::ProductionCalibration;
    return f;
}

DayCounts DayCounts::count(const QList<ActionRecord> &records, const QString &station, const QDateTime &now)
{
    const qint64 since = dayStartMs(now);
    DayCounts counts;
    for (const ActionRecord &record : records) {
        // A record stamped exactly at midnight belongs to the new day.
        if (record.kind != ActionRecord::Kind::ProductionCalibration || record.station != station
            || record.timeMs < since)
            continue;
        if (record.outcome == ActionRecord::Outcome::Pass)
            ++counts.passed;
        else
            ++counts.failed;
    }
    return counts;
}

QString DayCounts::text() const
{
    return QStringLiteral("Today: %1 passed, %2 failed").arg(passed).arg(failed);
}
