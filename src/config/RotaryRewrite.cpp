// SPDX-License-Identifier: GPL-3.0-or-later
#include "RotaryRewrite.h"

#include "ConversionError.h"
#include "EntryText.h"
#include "RotaryCalcs.h"
#include "VoltsText.h"

namespace RotaryRewrite {

namespace {

// Works out the five parameter writes of a rotary sensor's joint rewrite without sending anything.
// plan resolves range, shift, top and bottom in that order and returns at the first one that
// yields no value, with writes still empty. The limits come through outputLimit, from percent or
// from volts, and only the volts text can fail to parse there. The conversion runs once all four
// values exist, so the caller gets either all five writes or none.
std::optional<qint32> outputLimit(bool pwmOutput, int percent, const QString &voltsText, double voltsPerCount)
{
    if (pwmOutput)
        return EntryText::percentToCounts(percent);
    const std::optional<double> volts = VoltsText::parse(voltsText);
    if (!volts)
        return std::nullopt;
    return EntryText::voltsToCounts(*volts, voltsPerCount);
}

} // namespace

RotaryRewritePlan plan(const RotaryEntries &entries)
{
    RotaryRewritePlan result;

    const std::optional<IntegerSetting> range =
        IntegerSetter::resolve(entries.rangeText, entries.range, BoundsRule::UpperAndLower);
    if (!range)
        return result;
    // Stored before the later entries are read, so a text replaced by a bound is still handed back
    // when the shift or a limit then ends the plan.
    result.shownRangeText = range->shownText;

    const std::optional<IntegerSetting> shift =
        IntegerSetter::resolve(entries.shiftText, entries.shift, BoundsRule::UpperAndLower);
    if (!shift)
        return result;
    result.shownShiftText = shift->shownText;

    const std::optional<qint32> top =
        outputLimit(entries.pwmOutput, entries.topPercent, entries.topVoltsText, entries.voltsPerCount);
    if (!top)
        return result;
    const std::optional<qint32> bottom =
        outputLimit(entries.pwmOutput, entries.bottomPercent, entries.bottomVoltsText, entries.voltsPerCount);
    if (!bottom)
        return result;

    try {
        // DegreesToCounts takes angles in degrees, so entries made in counts are converted first;
        // with outputAsCount off, 90 goes through as 90.
        const qint32 span = entries.outputAsCount ? RotaryCalcs::RangeCountToDegrees(range->value) : range->value;
        const qint32 start = entries.outputAsCount ? RotaryCalcs::AngleCountToDegrees(shift->value) : shift->value;
        // A negative span is no angle at all; it goes to the conversion as
        // zero so that it is refused rather than wrapped to a huge one.
        const RotaryCalcs::Counts counts =
            RotaryCalcs::DegreesToCounts(quint32(*bottom), quint32(*top), span > 0 ? quint32(span) : 0u, start);
        // Top and bottom are written as resolved above; the conversion contributes only range,
        // shift and output offset.
        result.writes = {
            {QStringLiteral("CalR"), qint32(counts.Range)},
            {QStringLiteral("CalS"), qint32(counts.Shift)},
            {QStringLiteral("CalT"), *top},
            {QStringLiteral("CalB"), *bottom},
            {QStringLiteral("CalO"), counts.OutputOffset},
        };
    } catch (const ConversionError &) {
        // A failed conversion is reported by the empty list alone; the exception does not reach
        // the caller.
        result.writes.clear();
    }
    return result;
}

} // namespace RotaryRewrite
