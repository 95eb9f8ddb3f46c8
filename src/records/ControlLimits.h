// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MeasurementPoint.h"

#include <QList>

#include <optional>

/// The centre line and three-sigma limits of an individuals control chart.
/// Sigma is estimated from the average moving range (MR̄ / d2, d2 = 1.128),
/// the short-term spread between neighbours, so that a slow drift stands
/// out against the limits instead of widening them as the overall standard
/// deviation would.
struct ControlLimits {
    static constexpr double D2 = 1.128;

    double mean = 0.0;
    double sigma = 0.0;
    double lower = 0.0;
    double upper = 0.0;

    /// Needs at least two values in time order; nothing for fewer.
    static std::optional<ControlLimits> individuals(const QList<MeasurementPoint> &points);

    bool outside(double value) const { return value < lower || value > upper; }

    bool operator==(const ControlLimits &) const = default;
};
