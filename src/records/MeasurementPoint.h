// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// One value of a measurement, when and where it was measured.
struct MeasurementPoint {
    /// Milliseconds since 1970-01-01 UTC.
    qint64 timeMs = 0;
    QString station;
    double value = 0.0;

    bool operator==(const MeasurementPoint &) const = default;
};
