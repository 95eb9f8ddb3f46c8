// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

/// One measured value of an action, with the limits it was judged by.
struct Measurement {
    QString name;
    double value = 0.0;
    QString unit;
    std::optional<double> lower;
    std::optional<double> upper;
    /// Whether the value lay within its limits when it was measured;
    /// nothing when it had none.
    std::optional<bool> held;

    /// A value judged against its limits (inclusive); a value without
    /// limits has no verdict.
    static Measurement judged(const QString &name, double value, const QString &unit,
                              std::optional<double> lower = std::nullopt, std::optional<double> upper = std::nullopt);

    bool operator==(const Measurement &) const = default;
};
