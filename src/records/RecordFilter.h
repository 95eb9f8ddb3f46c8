// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QString>

#include <optional>

/// Which records to read; an empty field does not filter.
struct RecordFilter {
    QString sensorId;
    QString station;
    /// Milliseconds since 1970-01-01 UTC; records from then on.
    std::optional<qint64> sinceMs;
    std::optional<ActionRecord::Kind> kind;

    bool operator==(const RecordFilter &) const = default;
};
