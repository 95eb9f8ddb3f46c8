// SPDX-License-Identifier: GPL-3.0-or-later
#include "SocketState.h"

#include <algorithm>
#include <utility>

namespace {

// Keeps what one socket shows and moves it between states as events arrive. Identification leads
// to Ready, calibrationStarted() to Calibrating, and calibrationEnded() to one of the three
// endings. While a calibration runs, identification events are ignored and losing the sensor ends
// it as Aborted; samples and endings count only during that state. Several events assign through
// this helper, which reports whether the field really differed.
template <typename T>
bool change(T &field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

bool SocketState::canCalibrate() const
{
    // Passed, Failed and Aborted are let through, so a sensor still in its socket can be
    // calibrated again. After a pull-out the state may be Aborted too, and there m_present is what
    // refuses.
    return m_present && m_state != State::Calibrating && m_state != State::Identifying;
}

bool SocketState::identifying()
{
    if (m_state == State::Calibrating)
        return false;
    return change(m_state, State::Identifying);
}

bool SocketState::identified(const QString &sensorId, const QString &typeText)
{
    if (m_state == State::Calibrating)
        return false;
    bool changed = change(m_state, State::Ready);
    // Joined with |= because || would stop at the first change and leave the remaining fields with
    // the previous sensor's values.
    changed |= change(m_present, true);
    changed |= change(m_sensorId, sensorId);
    changed |= change(m_typeText, typeText);
    changed |= change(m_samples, 0);
    changed |= change(m_reason, QString());
    // The empty optional is spelled out with its type because change() deduces one T from both
    // arguments; std::nullopt would not match.
    changed |= change(m_averageError, std::optional<quint32>());
    changed |= change(m_factor, std::optional<int>());
    return changed;
}

bool SocketState::noSensor()
{
    // Must come before the fields are cleared below, since a running calibration has to end as
    // Aborted with a reason.
    if (m_state == State::Calibrating)
        return pulledOut();
    bool changed = change(m_present, false);
    changed |= change(m_sensorId, QString());
    changed |= change(m_typeText, QString());
    // A calibration that was aborted when the sensor went keeps its reason
    // on the tile until another sensor is plugged in.
    if (m_state != State::Aborted) {
        changed |= change(m_state, State::NoSensor);
        // The figures were the sensor's that left, not the next one's.
        changed |= change(m_averageError, std::optional<quint32>());
        changed |= change(m_factor, std::optional<int>());
    }
    return changed;
}

bool SocketState::pulledOut()
{
    const bool wasCalibrating = m_state == State::Calibrating;
    m_present = false;
    m_sensorId.clear();
    m_typeText.clear();
    if (wasCalibrating) {
        m_state = State::Aborted;
        m_reason = PulledOutReason;
        return true;
    }
    // An earlier abort stays, so its reason remains readable with the socket empty.
    if (m_state != State::Aborted)
        m_state = State::NoSensor;
    return true;
}

bool SocketState::calibrationStarted()
{
    if (!canCalibrate())
        return false;
    m_state = State::Calibrating;
    m_samples = 0;
    m_reason.clear();
    return true;
}

bool SocketState::sampleTaken(int samples)
{
    if (m_state != State::Calibrating)
        return false;
    // Keeps the progress within 0 to SampleCount: 12 is stored as 10, and a repeat of the stored
    // number returns false.
    return change(m_samples, std::clamp(samples, 0, SampleCount));
}

bool SocketState::calibrationEnded(Ending ending, const QString &reason, std::optional<quint32> averageError,
                                   std::optional<int> factor)
{
    // A sensor pulled out has told its ending already.
    if (m_state != State::Calibrating)
        return false;
    switch (ending) {
    case Ending::Passed:
        m_state = State::Passed;
        m_reason.clear();
        break;
    case Ending::Failed:
        m_state = State::Failed;
        m_reason = reason;
        break;
    case Ending::Aborted:
        m_state = State::Aborted;
        m_reason = reason;
        break;
    }
    m_averageError = averageError;
    // The average error is kept for whatever ending, the factor only for a pass; a factor handed
    // in with a failure is dropped.
    m_factor = ending == Ending::Passed ? factor : std::nullopt;
    return true;
}

QString SocketState::stateName(State state)
{
    switch (state) {
    case State::NoSensor:
        return QStringLiteral("no sensor");
    case State::Identifying:
        return QStringLiteral("identifying");
    case State::Ready:
        return QStringLiteral("ready");
    case State::Calibrating:
        return QStringLiteral("calibrating");
    case State::Passed:
        return QStringLiteral("passed");
    case State::Failed:
        return QStringLiteral("failed");
    case State::Aborted:
        return QStringLiteral("aborted");
    }
    return {};
}

QString SocketState::stateText() const
{
    const QString name = stateName(m_state);
    if (m_state == State::Calibrating)
        return QStringLiteral("%1 %2/%3").arg(name).arg(m_samples).arg(SampleCount);
    // Without a reason the bare state name is shown, not a name with a dangling colon.
    if ((m_state == State::Failed || m_state == State::Aborted) && !m_reason.isEmpty())
        return QStringLiteral("%1: %2").arg(name, m_reason);
    return name;
}
