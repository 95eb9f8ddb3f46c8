// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/// Where the activator is, in sensor position counts, as a function of the
/// elapsed time the caller passes in. It either stands still or sweeps its
/// travel: back and forth between the two ends (a triangle wave), or, on a
/// rotary sensor, round and round (the angle wraps at the end of the travel).
class SimActivator
{
public:
    enum class Motion { Still, Sweep };

    void setMotion(Motion motion) { m_motion = motion; }
    Motion motion() const { return m_motion; }

    /// The still position; clamped to the travel when read.
    void setPosition(int position) { m_position = position; }
    int stillPosition() const { return m_position; }

    /// The travel [low, high]; wraps: a sweep runs on from low again after high.
    void setTravel(int low, int high, bool wraps);
    int travelLow() const { return m_low; }
    int travelHigh() const { return m_high; }

    /// One full sweep (there and back, or one turn) takes this long.
    void setPeriodMs(int periodMs) { m_periodMs = qMax(1, periodMs); }
    int periodMs() const { return m_periodMs; }

    /// Without an activator the coils see almost nothing.
    void setPresent(bool present) { m_present = present; }
    bool isPresent() const { return m_present; }

    /// Position at nowMs, always within the travel.
    int positionAt(qint64 nowMs) const;

private:
    Motion m_motion = Motion::Still;
    int m_position = 0;
    int m_low = -7000;
    int m_high = 7000;
    bool m_wraps = false;
    int m_periodMs = 10000;
    bool m_present = true;
};
