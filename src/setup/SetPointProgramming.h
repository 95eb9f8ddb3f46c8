// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ParameterWrite.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

/// What the linear travel programming reads: the captured set points and
/// the output settings as stored (ConfigOffset already subtracted).
struct LinearTravel {
    qint32 CapturedMin = 0;
    qint32 CapturedMax = 0;
    qint32 TopOutputLimit = 0;
    qint32 BottomOutputLimit = 0;
    qint32 OutputOffset = 0;
    /// OutputCountSpan of the sensor model: 1024, or 16384 for the fine one.
    int outputCountSpan = 1024;
};

/// The serial-output range and shift of a linear travel.
struct LinearRangeShift {
    qint32 range = 0;
    qint32 shift = 0;

    bool operator==(const LinearRangeShift &) const = default;
};

/// What the rotary travel programming reads from the page.
struct RotaryTravel {
    bool minShown = false;
    bool maxShown = false;
    /// The minimum captured last, 0 when none was captured since start.
    qint32 CapturedMin = 0;
    qint32 CapturedMax = 0;
    /// Bit 0 of OutputKind: the limits come from the percent up-downs.
    bool pwmOutput = false;
    int topPercent = 0;    ///< position of UdPwmTop2
    int bottomPercent = 0; ///< position of UdPwmBot2
    /// The numbers in EdAnTop2 and EdAnBot2; nothing when an entry does not
    /// hold a number.
    std::optional<double> topVolts;
    std::optional<double> bottomVolts;
    double voltsPerCount = 0.0;
};

/// The intermediate values of the rotary programming and its writes.
struct RotaryProgram {
    qint32 spanCounts = 0;
    quint32 spanDegrees = 0;
    qint32 startDegrees = 0;
    qint32 topCount = 0;
    qint32 bottomCount = 0;
    /// "CalR", "CalS", "CalT", "CalB", "CalO" in this order for
    /// WriteParameter, or empty when nothing may be written.
    QList<ParameterWrite> writes;
};

/// The arithmetic of "Program Sensor": the travel's range and shift, the
/// switching points, and the texts of the commands sent directly.
namespace SetPointProgramming {

/// A directly sent value: upper-case hexadecimal, at least four digits, all
/// of them when more are needed, a negative value as its 32-bit two's
/// complement (eight digits).
QString hexText(qint32 value);

/// Range and shift that map CapturedMin onto the bottom limit and
/// CapturedMax onto the top, or nothing when the range falls outside 1 to
/// 65535. A range of 0 (equal limits) leaves the shift undefined, and a
/// travel of no counts has no range at all; neither is written.
std::optional<LinearRangeShift> linearRangeShift(const LinearTravel &travel);

/// "CalR…" and "CalS…" as sent, or empty when travelProblem() has a reason.
QStringList linearCommands(const LinearTravel &travel);

/// Why the travel cannot be written, as the user is told; empty when it
/// can.
QString travelProblem(const LinearTravel &travel);

/// The value a captured switching point is written with: a rotary one as
/// captured, or mirrored (16384 - captured) for a reversed sensor; a linear
/// one offset by 0x8000.
qint32 switchValue(qint32 captured, bool isRotary, bool rotaryReversed);

/// "CalH…" then "CalL…" as sent, or empty when switchProblem() has a
/// reason. The captured values are not changed, so programming twice sends
/// the same texts.
QStringList switchCommands(qint32 capturedHigh, qint32 capturedLow, bool isRotary, bool rotaryReversed);

/// Why the switching points cannot be written, as the user is told; empty
/// when they can.
QString switchProblem(qint32 capturedHigh, qint32 capturedLow, bool isRotary, bool rotaryReversed);

/// Shown, titled "Warning", when set points were programmed without both
/// switching points. setPointsWritten false (the travel could not be
/// converted) drops the claim that they were programmed.
QString missingSwitchPointsWarning(bool setPointsWritten);

/// The rotary branch: the travel span (wrapping through zero when the
/// maximum lies left of the minimum; to the end of the turn when only the
/// minimum is shown), its degrees and start angle, the output counts, and
/// the five writes. No writes when neither set point is shown, an output
/// entry holds no number, or the travel is too short to convert (under one
/// degree).
RotaryProgram rotaryProgram(const RotaryTravel &travel);

} // namespace SetPointProgramming
