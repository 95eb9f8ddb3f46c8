// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetPointProgramming.h"

#include "ConversionError.h"
#include "EntryText.h"
#include "RotaryCalcs.h"

namespace SetPointProgramming {

namespace {

// Converts captured set points and output settings into the values and command texts for the
// sensor. For linear travels and switching points, a check in 64 bits finds results that do not
// fit and words the reason, the value functions compute with 32-bit wrap-around, and the command
// functions return texts only when the check has no complaint. The rotary branch fills its result
// step by step instead and leaves the writes empty when it has to stop early. Nothing is
// remembered between calls.
constexpr int FineOutputCountSpan = 16384;
constexpr qint32 FullTurn = 16384;
constexpr qint32 LinearZero = 0x8000;
constexpr qint32 MaxRange = 65535;
/// What four hexadecimal digits hold; the sensor takes nothing else.
constexpr qint64 MaxFourDigits = 0xFFFF;

const QString FourDigitsOnly = QStringLiteral(", and the sensor takes four hexadecimal digits, 0 to 65535.");

// The sensor computes in 32 bits; these keep its wrap-around without
// signed overflow.
qint32 add32(qint32 a, qint32 b)
{
    // Unsigned addition wraps modulo 2^32 where signed overflow would be undefined: 2147483647 + 1
    // gives -2147483648.
    return qint32(quint32(a) + quint32(b));
}

qint32 sub32(qint32 a, qint32 b)
{
    return qint32(quint32(a) - quint32(b));
}

bool fitsFourDigits(qint64 value)
{
    return value >= 0 && value <= MaxFourDigits;
}

/// The range before truncation: the output span over the travel, in the
/// sensor's single precision.
float rangeQuotient(const LinearTravel &travel, qint64 span)
{
    // The limits are subtracted in 64 bits so that far-apart values cannot overflow. An output
    // span of 1024 over a travel of 2048 counts gives 1024 * 65536 / 2048 = 32768. The fine
    // model's factor of 1/16 matches the 12 instead of 16 bits in shiftBase().
    const double outputSpan = double(qint64(travel.TopOutputLimit) - travel.BottomOutputLimit);
    // Rounding to float comes before the caller's truncation and can decide the result: 32767.9999
    // becomes 32768, where truncating the double would give 32767.
    float r = float(outputSpan * 65536.0 / double(span));
    if (travel.outputCountSpan == FineOutputCountSpan)
        r = float(r * 0.0625);
    return r;
}

// Tested on the float so that a huge or negative quotient never reaches the
// integer conversion.
bool rangeFits(float r)
{
    // The upper bound is exclusive at 65536 because the fraction is cut off later: 65535.5 passes
    // and becomes 65535, while 0.99 would become 0 and fails.
    return r >= 1.0f && r < float(MaxRange + 1);
}

/// The bottom limit's distance from the offset in range steps.
qint32 shiftBase(const LinearTravel &travel, qint32 range)
{
    const quint32 bottomAboveOffset = quint32(travel.BottomOutputLimit) - quint32(travel.OutputOffset);
    const int bits = travel.outputCountSpan == FineOutputCountSpan ? 12 : 16;
    // The range must be at least 1, so callers test rangeFits() first; 0 would divide by zero. The
    // shift is done unsigned and the division signed, truncating toward zero. With 16 bits and a
    // range of 32768, a bottom limit 100 above the offset gives 6553600 / 32768 = 200, and one 100
    // below gives -200.
    return qint32(bottomAboveOffset << bits) / range;
}

/// A switching point's value without the sensor's 32-bit wrap, to tell
/// whether it fits.
qint64 wideSwitchValue(qint32 captured, bool isRotary, bool rotaryReversed)
{
    if (isRotary)
        return rotaryReversed ? FullTurn - qint64(captured) : captured;
    // Captures from -32768 to 32767 land on 0 to 65535; -40000 gives -7232, which fitsFourDigits()
    // rejects.
    return qint64(captured) + LinearZero;
}

QString rangeProblem(const LinearTravel &travel, qint64 span, float r)
{
    QString why;
    // Called only after rangeFits() has failed, so a quotient of 1 or more here means it was too
    // large. The order below matters as well: the limits are tested before the set points, so with
    // both reversed the limits are named. What remains is a positive quotient below 1.
    if (r >= 1.0f)
        why = QStringLiteral("The captured travel is too short for the output limits.");
    else if (travel.TopOutputLimit <= travel.BottomOutputLimit)
        why = QStringLiteral("The top output limit must lie above the bottom output limit.");
    else if (span < 0)
        why = QStringLiteral("The maximum set point must lie above the minimum set point.");
    else
        why = QStringLiteral("The captured travel is too long for the output limits.");
    return QStringLiteral("Travel not programmed: its range works out at %1, and the sensor takes a range of 1 to "
                          "65535. %2")
        .arg(qint64(double(r)))
        .arg(why);
}

std::optional<qint32> outputCount(bool pwmOutput, int percent, std::optional<double> volts, double voltsPerCount)
{
    if (pwmOutput)
        return EntryText::percentToCounts(percent);
    // Only the voltage entries can lack a number; the percent path above has a value in any case.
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
    const float r = rangeQuotient(travel, span);
    if (!rangeFits(r))
        return std::nullopt;
    const qint32 range = qint32(r);
    // Continuing the example with a base of 200 and a CapturedMin of 1000: 200 - 1000 + 32768 =
    // 31968, sent as 7CE0. Whether the shift fits four digits is not tested here; linearCommands()
    // relies on travelProblem() for that.
    return LinearRangeShift{range, add32(sub32(shiftBase(travel, range), travel.CapturedMin), LinearZero)};
}

QString travelProblem(const LinearTravel &travel)
{
    const qint64 span = qint64(travel.CapturedMax) - travel.CapturedMin;
    if (span == 0)
        return QStringLiteral(
            "Travel not programmed: the minimum and maximum set points were captured at the same position.");
    const float r = rangeQuotient(travel, span);
    if (!rangeFits(r))
        return rangeProblem(travel, span, r);
    // The same sum as in linearRangeShift(), but in 64 bits, so that an oversized shift is seen
    // before it wraps. The two formulas must be changed together.
    const qint64 shift = qint64(shiftBase(travel, qint32(r))) - travel.CapturedMin + LinearZero;
    if (!fitsFourDigits(shift))
        return QStringLiteral("Travel not programmed: its shift works out at %1").arg(shift) + FourDigitsOnly;
    return {};
}

QStringList linearCommands(const LinearTravel &travel)
{
    const std::optional<LinearRangeShift> values = linearRangeShift(travel);
    // Having values is not enough, because they can exist with a shift that does not fit.
    if (!values || !travelProblem(travel).isEmpty())
        return {};
    return {QStringLiteral("CalR") + hexText(values->range), QStringLiteral("CalS") + hexText(values->shift)};
}

qint32 switchValue(qint32 captured, bool isRotary, bool rotaryReversed)
{
    // A reversed rotary capture of 4096 becomes 12288; a linear capture of -100 becomes 32668.
    if (isRotary)
        return rotaryReversed ? sub32(FullTurn, captured) : captured;
    return add32(captured, LinearZero);
}

QString switchProblem(qint32 capturedHigh, qint32 capturedLow, bool isRotary, bool rotaryReversed)
{
    // Both points are judged before anything is returned, so one bad value holds back the pair and
    // the message can name both.
    const qint64 high = wideSwitchValue(capturedHigh, isRotary, rotaryReversed);
    const qint64 low = wideSwitchValue(capturedLow, isRotary, rotaryReversed);
    QString values;
    if (!fitsFourDigits(high) && !fitsFourDigits(low))
        values = QStringLiteral("the high switching point works out at %1 and the low switching point at %2")
                     .arg(high)
                     .arg(low);
    else if (!fitsFourDigits(high))
        values = QStringLiteral("the high switching point works out at %1").arg(high);
    else if (!fitsFourDigits(low))
        values = QStringLiteral("the low switching point works out at %1").arg(low);
    else
        return {};
    return QStringLiteral("Switching points not programmed: ") + values + FourDigitsOnly;
}

QStringList switchCommands(qint32 capturedHigh, qint32 capturedLow, bool isRotary, bool rotaryReversed)
{
    if (!switchProblem(capturedHigh, capturedLow, isRotary, rotaryReversed).isEmpty())
        return {};
    // Both values are known to fit here, so the wrapping arithmetic gives the same numbers as the
    // check.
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
        // A minimum of 16000 and a maximum of 100 wrap through zero: 100 + 16384 - 16000 = 484
        // counts. Equal captures also take the second branch and count as a full turn of 16384,
        // not as an empty travel.
        program.spanCounts = travel.CapturedMin < travel.CapturedMax
                                 ? sub32(travel.CapturedMax, travel.CapturedMin)
                                 : sub32(add32(travel.CapturedMax, FullTurn), travel.CapturedMin);
    } else if (travel.minShown) {
        program.spanCounts = sub32(FullTurn, travel.CapturedMin);
    } else {
        return program;
    }
    // Whole degrees, rounded down: 484 counts give 174240 / 16384 = 10, and 45 counts or fewer
    // give 0.
    program.spanDegrees = (quint32(program.spanCounts) * 360u) >> 14;
    program.startDegrees = RotaryCalcs::AngleCountToDegrees(travel.CapturedMin);

    const std::optional<qint32> top =
        outputCount(travel.pwmOutput, travel.topPercent, travel.topVolts, travel.voltsPerCount);
    const std::optional<qint32> bottom =
        outputCount(travel.pwmOutput, travel.bottomPercent, travel.bottomVolts, travel.voltsPerCount);
    // The span and start angle already worked out stay in the result; the empty writes tell the
    // caller that nothing may be sent.
    if (!top || !bottom)
        return program;
    // Stored before the conversion, so the counts remain available even when it throws.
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
