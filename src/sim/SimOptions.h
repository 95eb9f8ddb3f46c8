// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimSensor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class SimulatedPort;

/// The command line of verrolink-sim, parsed without an application object.
struct SimOptions {
    QByteArray typeCode = QByteArrayLiteral("AAB");
    bool shortIdentity = false;
    bool sweep = false;
    int position = 0;
    bool positionGiven = false;
    bool silent = false;
    bool errorReply = false;
    bool garbage = false;
    int dropEveryNth = 0;
    bool late = false;
    qint64 unplugAfterMs = -1;
    int temperatureC = 22;
    SimSensor::CoilFault coilFault = SimSensor::CoilFault::None;
    SimActivator::Presence presence = SimActivator::Presence::Present;
    /// Standard deviation of the position reading's jitter, in sensor counts.
    double noise = 0.0;
    quint64 seed = SimNoise::DefaultSeed;
    bool instant = false;
    /// Time from a command's carriage return to its reply; unset: the
    /// port's or server's default.
    std::optional<int> latencyMs;
    /// The error the calibration jig sees at the default factor; the sensor's own when empty.
    std::optional<int> calibrationError;
    /// The pseudo-terminal's stable name: a symbolic link to the current device.
    QString linkPath;
    /// Served on the network too: "rfc2217://HOST:PORT" or
    /// "socket://HOST:PORT" (port 0: any free one).
    QString listen;
    /// The sensor is unplugged this long after each plug-in.
    std::optional<int> unplugEveryMs;
    /// How long it stays unplugged before it is plugged in again.
    std::optional<int> unpluggedForMs;
    /// Type and identification of the sensor plugged in after an unplug
    /// (empty: the same as before).
    QByteArray replugType;
    QByteArray replugId;
    bool log = false;
    bool help = false;
    /// Empty when the arguments were accepted.
    QString error;

    /// Arguments without the program name.
    static SimOptions parse(const QStringList &arguments);
    /// The same options for the in-process simulator, read from the
    /// environment variable (split like a shell command line; unset or
    /// empty: the defaults). --help there is refused with the usage.
    static SimOptions fromEnvironment();
    static QString usage();
    /// Gives the sensor the type, identity form, activator, readings and faults asked for.
    void applyTo(SimSensor &sensor) const;
    /// The same for the sensor behind an in-process port, and its timing
    /// and reply latency.
    void applyTo(SimulatedPort &port) const;
    /// How long an unplug lasts before the sensor is plugged in again by
    /// itself; nullopt: until asked to.
    std::optional<int> replugAfterMs() const;

    static constexpr char EnvironmentVariable[] = "VERROLINK_SIM_OPTIONS";
    /// The temperatures whose code fits the reply: from absolute zero to
    /// where the code reaches 0.
    static constexpr int MinTemperatureC = -273;
    static constexpr int MaxTemperatureC = 189;

    /// Extra reply latency of the "late" fault: past the link's 2000 ms time-out.
    static constexpr int LateLatencyMs = 2500;
    /// Ten seconds is far slower than any sensor; more is a typing error.
    static constexpr int MaxLatencyMs = 10000;
    static constexpr int MaxCalibrationError = 9999;
    /// The longest plugged-in or unplugged spell: a day.
    static constexpr int MaxPlugSpellMs = 86'400'000;
    static constexpr int DefaultUnpluggedForMs = 1000;
};
