// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

/// What a page reads from an up-down: its position and bounds.
struct UpDownState {
    int position = 0;
    int min = 0;
    int max = 0;
};

/// Which bounds an integer row replaces an out-of-range entry with.
enum class BoundsRule {
    UpperOnly,     ///< range and activator response: below the lower bound the up-down's position stands
    UpperAndLower, ///< shift, output offset and the switch points
};

/// The outcome of reading an integer row's entry for its Set button.
struct IntegerSetting {
    /// The value to store in the configuration field.
    qint32 value = 0;
    /// Set when the entry was replaced by a bound and must show this text.
    std::optional<QString> shownText;
    /// False when nothing is to be written (activator response unchanged).
    bool write = true;
};

/// The rules the integer Set buttons of the Manual Setup page share: clamping
/// to the up-down, the activator response's change rule and the rotary
/// switch-point conversion.
namespace IntegerSetter {

/// Reads the entry as the row's Set button does. Nothing when the entry is
/// not a decimal integer: the caller then sends nothing and re-reads.
///
/// Above the upper bound (or below the lower, where the rule clamps it) the
/// bound is stored and shown. A number within the bounds is stored as
/// entered. Below the lower bound of an upper-only row the up-down's last
/// position is stored, as the up-down does not take over such a number.
std::optional<IntegerSetting> resolve(const QString &text, const UpDownState &upDown, BoundsRule rule);

/// The activator response row: like resolve() with the upper bound only, but
/// a value within the bounds equal to the stored one is not written again.
std::optional<IntegerSetting> resolveActivatorResponse(const QString &text, const UpDownState &upDown,
                                                       qint32 stored);

/// A rotary switch point as sent and stored: degrees become an angle count
/// unless the page shows counts, and a reversed sensor holds 16384 minus it.
qint32 rotarySwitchPointCount(qint32 entered, bool outputAsCount, bool rotaryReversed);

/// The value a single-parameter write sends for an offset field: a linear
/// sensor's fields are held without ConfigOffset and sent with it.
qint32 offsetFieldWireValue(qint32 stored, bool isRotary, qint32 configOffset);

} // namespace IntegerSetter
