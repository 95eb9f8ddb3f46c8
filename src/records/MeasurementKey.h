// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// One measured quantity of one kind of action, as the statistics group
/// them: values of another unit are never mixed in.
struct MeasurementKey {
    /// The kind as it is stored ("calibration").
    QString kind;
    QString name;
    QString unit;

    bool operator==(const MeasurementKey &) const = default;
};
