// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

/// The sums a database adds up for the mean and the sample standard
/// deviation of n values: the values' deviations from a reference, and
/// their squares. With a reference near the values (any one of them, or
/// their mean) the subtraction loses nothing; with the reference 0, the
/// plain sum and sum of squares, it loses the spread of large values with
/// a small one, which needsExactPass() recognises.
struct ShiftedSums {
    qint64 n = 0;
    double reference = 0.0;
    /// Σ (value − reference).
    double sum = 0.0;
    /// Σ (value − reference)².
    double sumOfSquares = 0.0;

    double mean() const;
    /// Nothing for fewer than two values; never negative.
    std::optional<double> sampleVariance() const;
    /// Whether the spread is too small beside the distance of the values
    /// from the reference for these sums to hold it to about six digits:
    /// the sums must then be taken again from a reference near the values.
    bool needsExactPass() const;
};
