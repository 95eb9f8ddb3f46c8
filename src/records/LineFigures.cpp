// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineFigures.h"

#include "StatisticsQuery.h"

// Gathers a whole report through one query object, going from kinds to their measurements, and
// sums the records over the kinds.
qint64 LineFigures::records() const
{
    qint64 n = 0;
    for (const Kind &kind : kinds)
        n += kind.statistics.records;
    return n;
}

LineFigures LineFigures::read(StatisticsQuery &query, const StatisticsFilter &filter)
{
    LineFigures line;
    line.filter = filter;
    line.stations = query.stations(filter);
    // The same filter goes into each query, so all figures cover one selection; without kinds the
    // list stays empty and records() gives 0.
    for (const KindStatistics &statistics : query.kinds(filter)) {
        Kind kind;
        kind.statistics = statistics;
        kind.daily = query.dailyYield(filter, statistics.kind);
        for (const MeasurementStatistics &m : statistics.measurements)
            kind.measurements << MeasurementFigures::read(query, filter, m);
        line.kinds << kind;
    }
    return line;
}
