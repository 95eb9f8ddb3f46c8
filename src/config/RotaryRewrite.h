// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IntegerSetter.h"
#include "ParameterWrite.h"

#include <QList>
#include <QString>

#include <optional>

/// What the joint rotary rewrite reads from the Manual Setup page.
struct RotaryEntries {
    QString rangeText;
    UpDownState range;
    QString shiftText;
    UpDownState shift;
    /// Bit 0 of OutputKind: the limits come from the percent up-downs.
    bool pwmOutput = false;
    int topPercent = 0;
    int bottomPercent = 0;
    QString topVoltsText;
    QString bottomVoltsText;
    double voltsPerCount = 0.0;
    /// "&Output as count" ticked: range and shift are counts, not degrees.
    bool outputAsCount = false;
};

/// The writes of a rotary sensor's joint rewrite, and the entries whose text
/// was replaced by a bound on the way.
struct RotaryRewritePlan {
    std::optional<QString> shownRangeText;
    std::optional<QString> shownShiftText;
    /// "CalR", "CalS", "CalT", "CalB", "CalO" in this order, or nothing at
    /// all when an entry did not parse or the conversion failed; then the
    /// caller sends nothing and does not re-read.
    QList<ParameterWrite> writes;
};

/// Converts a rotary sensor's full-scale angle, shift angle and output
/// limits into its range, shift, limits and output offset.
namespace RotaryRewrite {

/// Every entry is read before anything is written, so an entry that does not
/// parse, or a span that cannot be converted, leaves the sensor untouched.
/// Range and shift are clamped to both bounds of their up-downs. A start
/// angle below zero is taken one turn on (-10 degrees is 350).
RotaryRewritePlan plan(const RotaryEntries &entries);

} // namespace RotaryRewrite
