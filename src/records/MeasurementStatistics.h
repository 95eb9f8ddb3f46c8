// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MeasurementKey.h"

#include <optional>

/// The figures of one measurement over the records of a period: how many
/// values, their mean, sample standard deviation and range, the limits the
/// records judged them by, and the process capability against them.
struct MeasurementStatistics {
    MeasurementKey key;
    qint64 n = 0;
    double mean = 0.0;
    /// The sample standard deviation; nothing for a single value.
    std::optional<double> stddev;
    double min = 0.0;
    double max = 0.0;
    /// The tightest limits the records carry: the highest lower and the
    /// lowest upper limit, when the limits changed over the period.
    std::optional<double> lower;
    std::optional<double> upper;
    /// Every value a whole number (counts), so that a histogram bins by one.
    bool wholeNumbers = false;

    /// min(upper − mean, mean − lower) / 3 s, when both limits exist and the
    /// values spread (at least two, s > 0); nothing otherwise.
    std::optional<double> cpk() const;
    static std::optional<double> cpk(double mean, std::optional<double> stddev, std::optional<double> lower,
                                     std::optional<double> upper);

    bool operator==(const MeasurementStatistics &) const = default;
};
