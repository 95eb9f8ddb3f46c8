// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KindStatistics.h"

#include <QString>

#include <optional>

/// One station's records of one kind on one day (UTC).
struct DailyYield {
    static constexpr qint64 DayMs = 86'400'000;

    /// The day's first millisecond since 1970-01-01 UTC.
    qint64 dayMs = 0;
    QString station;
    qint64 records = 0;
    qint64 pass = 0;
    qint64 done = 0;

    /// As KindStatistics::yield(): nothing when none was judged.
    std::optional<double> yield() const { return KindStatistics::yield(pass, records, done); }

    bool operator==(const DailyYield &) const = default;
};
