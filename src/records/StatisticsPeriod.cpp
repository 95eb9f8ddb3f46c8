// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsPeriod.h"

#include "DailyYield.h"

// Offers the selectable periods and works out where each begins, counting whole days back from the
// start of the current UTC day.
QList<StatisticsPeriod> StatisticsPeriod::choices()
{
    return {{QStringLiteral("Last 7 days"), 7},
            {QStringLiteral("Last 30 days"), 30},
            {QStringLiteral("Last 90 days"), 90},
            {QStringLiteral("Last 365 days"), 365},
            {QStringLiteral("All records"), 0}};
}

std::optional<qint64> StatisticsPeriod::sinceMs(qint64 nowMs) const
{
    if (days <= 0)
        return std::nullopt;
    // Whole days, so that the first day's yield counts the whole day.
    qint64 today = nowMs - nowMs % DailyYield::DayMs;
    // The remainder truncates towards zero, so before 1970 the subtraction lands on the next
    // midnight; one day less gives the current day's start.
    if (nowMs < 0 && nowMs % DailyYield::DayMs != 0)
        today -= DailyYield::DayMs;
    return today - qint64(days - 1) * DailyYield::DayMs;
}
