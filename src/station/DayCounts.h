// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "RecordFilter.h"

#include <QDateTime>
#include <QList>
#include <QString>

/// A station's passed and failed calibrations of one day, counted from the
/// records, so that they hold across restarts and whoever else calibrates
/// as this station (the console program) counts too. Every calibration that
/// did not write its factor counts as failed, aborted ones included: the
/// sensor left the socket uncalibrated.
struct DayCounts {
    int passed = 0;
    int failed = 0;

    /// The records to read: this station's calibrations since the local
    /// midnight before now.
    static RecordFilter filter(const QString &station, const QDateTime &now);
    /// Counts the calibrations among records of station made since
    /// the local midnight before now; others are left out.
    static DayCounts count(const QList<ActionRecord> &records, const QString &station, const QDateTime &now);

    /// "Today: 3 passed, 1 failed".
    QString text() const;

    bool operator==(const DayCounts &) const = default;
};
