// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShiftedSums.h"

#include <algorithm>

namespace {

/// (distance from the reference / spread)² beyond which the difference of
/// the sums has lost more than about ten of a double's sixteen digits
/// (rounding grows at worst with the number of values, a million here).
constexpr double CancellationLimit = 1e4;

} // namespace

double ShiftedSums::mean() const
{
    return n > 0 ? reference + sum / double(n) : 0.0;
}

std::optional<double> ShiftedSums::sampleVariance() const
{
    if (n < 2)
        return std::nullopt;
    const double shiftedMean = sum / double(n);
    const double squares = sumOfSquares - shiftedMean * sum;
    return std::max(0.0, squares / double(n - 1));
}

bool ShiftedSums::needsExactPass() const
{
    if (n < 2)
        return false;
    const double shiftedMean = sum / double(n);
    const double variance = *sampleVariance();
    if (shiftedMean == 0.0)
        return false;
    return !(variance > 0.0) || shiftedMean * shiftedMean > CancellationLimit * variance;
}
