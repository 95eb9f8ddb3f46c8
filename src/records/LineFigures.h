// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DailyYield.h"
#include "KindStatistics.h"
#include "MeasurementFigures.h"
#include "StatisticsFilter.h"

#include <QList>
#include <QStringList>

class StatisticsQuery;

/// Everything the line report shows for a period: each kind's figures, its
/// yield per day and station, and the charts of its measurements.
struct LineFigures {
    struct Kind {
        KindStatistics statistics;
        QList<DailyYield> daily;
        QList<MeasurementFigures> measurements;
    };

    StatisticsFilter filter;
    QStringList stations;
    QList<Kind> kinds;

    qint64 records() const;

    static LineFigures read(StatisticsQuery &query, const StatisticsFilter &filter);
};
