// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigReadout.h"

#include "ConversionError.h"
#include "NumberFormat.h"
#include "RotaryCalcs.h"

namespace {

using UpDownValue = ConfigReadout::UpDownValue;

// The position keeps only the low 16 bits while the text shows the whole value, so they part
// outside -32768..32767: 40000 gives position -25536 and text "40000".
UpDownValue signedValue(qint32 value)
{
    return {static_cast<qint16>(value), QString::number(value)};
}

UpDownValue unsignedValue(qint32 value)
{
    // The text reads the same 32 bits as unsigned: -1 shows as "4294967295" beside position -1.
    return {static_cast<qint16>(value), QString::number(static_cast<quint32>(value))};
}

UpDownValue shortValue(qint32 value)
{
    // The text is built from the narrowed position, so both agree even when the value does not
    // fit: 40000 shows as -25536 in each.
    const qint16 position = static_cast<qint16>(value);
    return {position, QString::number(position)};
}

ConfigReadout::LimitValue limitValue(qint32 count, double voltsPerCount)
{
    return {NumberFormat::percentOfCount(count), NumberFormat::voltsOfCount(count, voltsPerCount)};
}

} // namespace

ConfigReadout makeConfigReadout(const SensorConfig &config, const SensorTypeFlags &type, bool outputAsCount,
                                double voltsPerCount)
{
    ConfigReadout r;
    r.veeGroupEnabled = config.Mode.isSet(ModeFlags::VeeOutput);
    r.dataFilter = config.DataFilter;
    r.ticks = OptionTicks::fromMode(config.Mode);
    r.markers = SwitchMarkers::forReverseSwitch(config.Mode.isSet(ModeFlags::ReverseSwitch));

    bool countsShown = !type.IsRotary || outputAsCount;
    if (!countsShown) {
        // Both assignments follow the conversion call, so a throw leaves shift and range
        // untouched, and the counts branch below fills them.
        try {
            const RotaryCalcs::Degrees d = RotaryCalcs::CountsToDegrees(
                quint32(config.Range), config.Shift, config.OutputOffset, quint32(config.TopOutputLimit),
                quint32(config.BottomOutputLimit));
            r.shift = signedValue(d.start);
            r.range = signedValue(d.span);
        } catch (const ConversionError &) {
            // A zero range has no span in degrees; its counts are the only
            // honest thing to show, and the user can still correct them.
            countsShown = true;
            r.rangeInCounts = true;
        }
    }
    if (countsShown) {
        r.shift = signedValue(config.Shift);
        r.range = unsignedValue(config.Range);
    }
    if (!type.IsRotary)
        r.outputOffset = signedValue(config.OutputOffset);

    r.top = limitValue(config.TopOutputLimit, voltsPerCount);
    r.bottom = limitValue(config.BottomOutputLimit, voltsPerCount);
    r.dropout = limitValue(config.DropoutLevel, voltsPerCount);
    r.activatorResponse = unsignedValue(config.ActivatorResponse);

    // Kept apart from countsShown on purpose: a zero range forces shift and range into counts, but
    // a switch point converts from its own count alone and stays in degrees.
    const bool switchInDegrees = type.IsRotary && !outputAsCount;
    auto switchPoint = [switchInDegrees](qint32 count) {
        return shortValue(switchInDegrees ? RotaryCalcs::AngleCountToDegrees(count) : count);
    };
    r.highSwitch = switchPoint(config.HighProximityLevel);
    r.lowSwitch = switchPoint(config.LowProximityLevel);
    return r;
}
