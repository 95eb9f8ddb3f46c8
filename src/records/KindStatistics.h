// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MeasurementStatistics.h"

#include <QList>
#include <QString>

#include <optional>

/// The figures of one kind of action over a period: its records by
/// outcome, the yield, and each of its measurements.
struct KindStatistics {
    /// As stored ("calibration"); a newer program's kind by its own name.
    QString kind;
    qint64 records = 0;
    qint64 pass = 0;
    qint64 fail = 0;
    qint64 aborted = 0;
    /// Actions that judge nothing (an identification): done, neither
    /// passed nor failed.
    qint64 done = 0;
    /// By name, then unit.
    QList<MeasurementStatistics> measurements;

    /// Passed of all records; nothing when none was judged, where a yield
    /// of 0 % would say they all failed.
    std::optional<double> yield() const;
    static std::optional<double> yield(qint64 pass, qint64 records, qint64 done);
    /// "Production calibration", or a newer program's kind as it is stored.
    QString title() const;

    bool operator==(const KindStatistics &) const = default;
};
