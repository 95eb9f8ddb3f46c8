// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

/// Which records the production statistics take in; an empty field does
/// not filter. The period is half open: from sinceMs on, before untilMs.
struct StatisticsFilter {
    QString sensorId;
    QString station;
    /// Milliseconds since 1970-01-01 UTC.
    std::optional<qint64> sinceMs;
    std::optional<qint64> untilMs;
    /// A kind as it is stored ("calibration"), a newer program's included.
    QString kind;

    bool operator==(const StatisticsFilter &) const = default;
};
