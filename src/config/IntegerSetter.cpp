// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntegerSetter.h"

#include "EntryText.h"
#include "RotaryCalcs.h"

namespace IntegerSetter {

std::optional<IntegerSetting> resolve(const QString &text, const UpDownState &upDown, BoundsRule rule)
{
    const std::optional<qint32> number = EntryText::parseDecimalInteger(text);
    if (!number)
        return std::nullopt;
    // With a maximum of 100, an entry of 150 yields 100 and the text "100" to show.
    if (*number > upDown.max)
        return IntegerSetting{upDown.max, QString::number(upDown.max)};
    if (*number < upDown.min) {
        if (rule == BoundsRule::UpperAndLower)
            return IntegerSetting{upDown.min, QString::number(upDown.min)};
        // Falls back to the up-down's position instead of the minimum, and gives no text to show,
        // so the entry keeps what was typed.
        return IntegerSetting{upDown.position, std::nullopt};
    }
    return IntegerSetting{*number, std::nullopt};
}

std::optional<IntegerSetting> resolveActivatorResponse(const QString &text, const UpDownState &upDown,
                                                       qint32 stored)
{
    std::optional<IntegerSetting> setting = resolve(text, upDown, BoundsRule::UpperOnly);
    // A clamped entry has a text to show and is written even if the result equals the stored
    // value; only an exact entry of the stored value is skipped.
    if (setting && !setting->shownText && setting->value == stored)
        setting->write = false;
    return setting;
}

qint32 rotarySwitchPointCount(qint32 entered, bool outputAsCount, bool rotaryReversed)
{
    qint32 count = outputAsCount ? entered : RotaryCalcs::DegreesToAngleCount(entered);
    // Mirrors the count within 16384: 4096 becomes 12288.
    if (rotaryReversed)
        count = 16384 - count;
    return count;
}

qint32 offsetFieldWireValue(qint32 stored, bool isRotary, qint32 configOffset)
{
    // With an offset of 50, a stored 100 is sent as 150, or as 100 for a rotary sensor.
    return isRotary ? stored : stored + configOffset;
}

} // namespace IntegerSetter
