// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimActivator.h"
#include "SimConfig.h"
#include "SimFaults.h"
#include "SimIdentity.h"
#include "SimNoise.h"
#include "SimSensorType.h"

#include <QByteArray>

#include <optional>

/// The simulated sensor: its identity, stored configuration, activator and
/// faults, and its replies to the command lines it receives. Plain code with
/// no event loop: the caller passes the time of each command.
///
/// Model. Every reply of one measurement cycle follows from one reading:
/// the activator's position plus the cycle's noise (sensor counts), the coil
/// amplitudes made from it, and, when a coil is faulted, the position the
/// sensor works out of those coils. That reading's position p drives:
/// - "D": p (16-bit two's complement), then the two coil amplitudes, chosen
///   so that ((A - B) + (SystemOffset - nominal)) / (A + B - baseline) × 8192
///   gives p back, the baseline and a temperature code;
/// - "P": p itself, the reading the switch points are compared with;
/// - bare carriage return: the serial output, (p + Shift) × 2 × Range /
///   (divisor × span) on linear types, then the analogue output in 1024ths;
/// - the analogue output runs from BottomOutputLimit to TopOutputLimit over
///   the travel (reversed, or folded about OutputOffset in Vee mode), and
///   falls to DropoutLevel when no activator is present.
class SimSensor
{
public:
    /// Coil signal sum (A + B - baseline) with the activator in place, with
    /// a weak one (just above the 100 below which no activator is seen), and
    /// without it.
    static constexpr int ActivatorSignal = 1000;
    static constexpr int WeakActivatorSignal = 120;
    static constexpr int NoActivatorSignal = 40;
    static constexpr int CoilBaseline = 300;
    /// An open coil reads nothing, and the baseline, which both coils feed, drops.
    static constexpr int OpenCoilBaseline = 150;
    /// A saturated coil reads the converter's full scale.
    static constexpr int SaturatedCoil = 4095;

    /// A broken coil: coil B open, or coil A saturated.
    enum class CoilFault { None, Open, Saturated };

    struct Coils {
        int a = 0;
        int b = 0;
        int baseline = CoilBaseline;
    };

    /// What the sensor reads in one measurement cycle.
    struct Reading {
        int position = 0;
        Coils coils;
    };

    explicit SimSensor(const QByteArray &typeCode = QByteArrayLiteral("AAB"));

    /// Becomes a factory-fresh sensor of the type; false (and no change) for an unknown code.
    bool setType(const QByteArray &typeCode);
    /// A sensor is plugged in where this one was: of the type typeCode
    /// (empty: this type) with the identification sensorId (empty: this
    /// one's, or the new type's own when the type changes). Another type or
    /// identification is another sensor, with its factory configuration;
    /// the same ones are this sensor again, which keeps its configuration.
    /// Either way it starts afresh, out of calibration mode. The activator,
    /// readings and faults stay. False, and no change, for an unknown type
    /// or an identification the sensor could not hold.
    bool plugInAs(const QByteArray &typeCode = {}, const QByteArray &sensorId = {});
    /// What "Piggy/" accepts: 1 to 32 printable characters, no spaces.
    static bool isValidSensorId(QByteArrayView text);
    const SimSensorType &type() const { return m_type; }

    SimIdentity &identity() { return m_identity; }
    const SimIdentity &identity() const { return m_identity; }
    SimConfig &config() { return m_config; }
    const SimConfig &config() const { return m_config; }
    SimActivator &activator() { return m_activator; }
    const SimActivator &activator() const { return m_activator; }
    SimFaults &faults() { return m_faults; }
    const SimFaults &faults() const { return m_faults; }

    /// Answer "V" in the short form "v.vv id".
    void setShortIdentity(bool shortForm) { m_shortIdentity = shortForm; }
    bool shortIdentity() const { return m_shortIdentity; }
    void setTemperatureC(int degrees) { m_temperatureC = degrees; }
    int temperatureC() const { return m_temperatureC; }
    void setCoilFault(CoilFault fault) { m_coilFault = fault; }
    CoilFault coilFault() const { return m_coilFault; }
    /// Jitter of the position reading.
    SimNoise &noise() { return m_noise; }
    const SimNoise &noise() const { return m_noise; }
    /// The error the calibration jig sees at the default factor 32.
    void setCalibrationError(int error) { m_calibrationError = error; }
    int calibrationError() const { return m_calibrationError; }
    /// Bare carriage returns return calibration packets (after "Qwong#1910").
    bool inCalibrationMode() const { return m_calibrationMode; }

    /// The reply to one command line (without its carriage return), faults
    /// applied; empty when the sensor says nothing. Writes are not answered.
    QByteArray handleLine(const QByteArray &command, qint64 nowMs);

    /// The error reply: carriage return, "What?", carriage return.
    static QByteArray errorReply() { return QByteArrayLiteral("\rWhat?\r"); }

    // The model, for tests and the replies below.
    Reading readingAt(qint64 nowMs) const;
    /// The position the sensor reports: noise and coil faults included.
    int positionAt(qint64 nowMs) const { return readingAt(nowMs).position; }
    Coils coilsAt(qint64 nowMs) const { return readingAt(nowMs).coils; }
    /// A + B - baseline of healthy coils, by how much activator they see.
    int signalSum() const;
    /// The two-coil position arithmetic applied to coil readings; nullopt
    /// when the signal is too small to give a position.
    std::optional<int> positionFromCoils(const Coils &coils) const;
    /// The code for the set temperature, held within the four hex digits.
    int temperatureCode() const;
    int serialOutputAt(qint64 nowMs) const;
    /// Analogue or PWM output in the type's output counts.
    int outputCountAt(qint64 nowMs) const;
    /// The switch output; holds its state between the two switch points.
    bool switchClosedAt(qint64 nowMs);

    // Reply lines, without their carriage return.
    QByteArray identityLine() const;
    QByteArray configLine() const { return m_config.toLine(); }
    QByteArray liveReadingLine(qint64 nowMs) const;
    QByteArray switchReadingLine(qint64 nowMs) const;
    QByteArray dataLine(qint64 nowMs) const;
    QByteArray calibrationPacket() const;

private:
    /// The reply before faults; nullopt-like empty for writes.
    QByteArray reply(const QByteArray &command, qint64 nowMs);
    bool applyCal(const QByteArray &command);
    bool applyPiggy(const QByteArray &command);
    Coils healthyCoils(int position) const;
    void breakCoil(Coils &coils) const;

    SimSensorType m_type;
    SimIdentity m_identity;
    SimConfig m_config;
    SimActivator m_activator;
    SimFaults m_faults;
    SimNoise m_noise;
    CoilFault m_coilFault = CoilFault::None;
    bool m_shortIdentity = false;
    int m_temperatureC = 22;
    int m_calibrationError = 5;
    bool m_calibrationMode = false;
    bool m_switchClosed = false;
    qint64 m_replyCount = 0;
};
