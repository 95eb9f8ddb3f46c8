// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetPointProgramming.h"

#include "ConversionError.h"
#include "EntryText.h"
#include "RotaryCalcs.h"

namespace SetPointProgramming {

namespace {

constexpr int FineOutputCountSpan = 16384;
constexpr qint32 FullTurn = 16384;
constexpr qint32 LinearZero = 0x8000;
constexpr qint32 MaxRange = 65535;

// The sensor computes in 32 bits; these keep its wrap-around without
// signed overflow.
qint32 add32(qint32 a, qint32 b)
{
    return qint32(quint32(a) + quint32(b));
}

qint32 sub32(qint32 a, qint32 b)
{
    return qint32(quint32(a) - quint32(b));
}

std::optional<qint32> outputCount(bool pwmOutput, int percent, std::optional<double> volts, double voltsPerCount)
{
    if (pwmOutput)
        return EntryText::percentToCounts(percent);
    if (!volts)
        return std::nullopt;
    return EntryText::voltsToCounts(*volts, voltsPerCount);
}

} // namespace

QString hexText(qint32 value)
{
    return QString::number(quint32(value), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

std::optional<LinearRangeShift> linearRangeShift(const LinearTravel &travel)
{
    const qint64 span = qint64(travel.CapturedMax) - travel.CapturedMin;
    if (span == 0)
        return std::nullopt;

    const bool fine = travel.outputCountSpan == FineOutputCountSpan;
    const double outputSpan = double(qint64(travel.TopOutputLimit) - travel.BottomOutputLimit);
    float r = float(outputSpan * 65536.0 / double(span));
    if (fine)
        r = float(r * 0.0625);
    // Tested on the float so that a huge or negative quotient never reaches
    // the integer conversion.
    if (!(r >= 1.0f && r < float(MaxRange + 1)))
        return std::nullopt;
    const qint32 range = qint32(r);

    const quint32 bottomAboveOffset = quint32(travel.BottomOutputLimit) - quint32(travel.OutputOffset);
    const qint32 s = qint32(bottomAboveOffset << (fine ? 12 : 16)) / range;
    return LinearRangeShift{range, add32(sub32(s, travel.CapturedMin), LinearZero)};
}

QStringList linearCommands(const LinearTravel &travel)
{
    const std::optional<LinearRangeShift> values = linearRangeShift(travel);
    if (!values)
        return {};
    return {QStringLiteral("CalR") + hexText(values->range), QStringLiteral("CalS") + hexText(values->shift)};
}

qint32 switchValue(qint32 captured, bool isRotary, bool rotaryReversed)
{
    if (isRotary)
        return rotaryReversed ? sub32(FullTurn, captured) : captured;
    return add32(captured, LinearZero);
}

QStringList switchCommands(qint32 capturedHigh, qint32 capturedLow, bool isRotary, bool rotaryReversed)
{
    return {QStringLiteral("CalH") + hexText(switchValue(capturedHigh, isRotary, rotaryReversed)),
            QStringLiteral("CalL") + hexText(switchValue(capturedLow, isRotary, rotaryReversed))};
}

QString missingSwitchPointsWarning(bool setPointsWritten)
{
    const QString missing = QStringLiteral("Both switching points must be defined if they need to be programmed.");
    if (!setPointsWritten)
        return missing;
    return missing + QStringLiteral("  Min and max set points programmed.");
}

RotaryProgram rotaryProgram(const RotaryTravel &travel)
{
    RotaryProgram program;
    if (travel.maxShown) {
        program.spanCounts = travel.CapturedMin < travel.CapturedMax
                                 ? sub32(travel.CapturedMax, travel.CapturedMin)
                                 : sub32(add32(travel.CapturedMax, FullTurn), travel.CapturedMin);
    } else if (travel.minShown) {
        program.spanCounts = sub32(FullTurn, travel.CapturedMin);
    } else {
        return program;
    }
    program.spanDegrees = (quint32(program.spanCounts) * 360u) >> 14;
    program.startDegrees = RotaryCalcs::AngleCountToDegrees(travel.CapturedMin);

    const std::optional<qint32> top =
        outputCount(travel.pwmOutput, travel.topPercent, travel.topVolts, travel.voltsPerCount);
    const std::optional<qint32> bottom =
        outputCount(travel.pwmOutput, travel.bottomPercent, travel.bottomVolts, travel.voltsPerCount);
    if (!top || !bottom)
        return program;
    program.topCount = *top;
    program.bottomCount = *bottom;

    try {
        const RotaryCalcs::Counts counts = RotaryCalcs::DegreesToCounts(
            quint32(program.bottomCount), quint32(program.topCount), program.spanDegrees, program.startDegrees);
        program.writes = {
            {QStringLiteral("CalR"), qint32(counts.Range)},
            {QStringLiteral("CalS"), qint32(counts.Shift)},
            {QStringLiteral("CalT"), program.topCount},
            {QStringLiteral("CalB"), program.bottomCount},
            {QStringLiteral("CalO"), counts.OutputOffset},
        };
    } catch (const ConversionError &) {
        // A travel under one degree has no range; nothing is sent.
        program.writes.clear();
    }
    return program;
}

} // namespace SetPointProgramming
