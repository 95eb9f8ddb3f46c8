// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

/// What one socket of the station shows: whether a sensor is in it, who it
/// is, how its calibration goes and how the last one ended. A plain value;
/// each event returns whether anything shown changed.
class SocketState
{
public:
    enum class State { NoSensor, Identifying, Ready, Calibrating, Passed, Failed, Aborted };

    /// How a calibration ended, as the tile tells it.
    enum class Ending { Passed, Failed, Aborted };

    /// Samples a calibration reads.
    static constexpr int SampleCount = 10;

    State state() const { return m_state; }
    /// Identification and type of the sensor in the socket; empty when none.
    const QString &sensorId() const { return m_sensorId; }
    const QString &typeText() const { return m_typeText; }
    /// Samples read so far by the running calibration.
    int samples() const { return m_samples; }
    /// Why the last calibration failed or was aborted.
    const QString &reason() const { return m_reason; }
    std::optional<quint32> averageError() const { return m_averageError; }
    std::optional<int> factor() const { return m_factor; }
    bool present() const { return m_present; }

    /// A sensor is present and nothing runs on it: its own Calibrate may start.
    bool canCalibrate() const;
    /// Identified and not calibrated since: Calibrate All takes it.
    bool isReady() const { return m_state == State::Ready; }

    bool identifying();
    /// The sensor answered: it is ready, and whatever the last one showed is gone.
    bool identified(const QString &sensorId, const QString &typeText);
    /// Nobody answers, or the sensor was pulled out.
    bool noSensor();
    /// Pulled out: a calibration running ends aborted, with its reason kept.
    bool pulledOut();
    bool calibrationStarted();
    bool sampleTaken(int samples);
    bool calibrationEnded(Ending ending, const QString &reason, std::optional<quint32> averageError,
                          std::optional<int> factor);

    /// "no sensor", "ready", "calibrating 4/10", "failed: ..." and so on.
    QString stateText() const;
    static QString stateName(State state);

    static inline const QString PulledOutReason = QStringLiteral("sensor pulled out during the calibration");

private:
    State m_state = State::NoSensor;
    bool m_present = false;
    QString m_sensorId;
    QString m_typeText;
    int m_samples = 0;
    QString m_reason;
    std::optional<quint32> m_averageError;
    std::optional<int> m_factor;
};
