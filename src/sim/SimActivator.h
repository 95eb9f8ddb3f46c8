// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/// Where the activator is, in sensor position counts, as a function of the
/// elapsed time the caller passes in. It either stands still or sweeps its
/// travel: back and forth between the two ends (a triangle wave), or, on a
/// rotary sensor, round and round (the angle wraps at the end of the travel).
/// A still activator may also stand beyond the travel, as far as the reach.
class SimActivator
{
public:
    enum class Motion { Still, Sweep };
    /// How much of the activator the coils see: all of it, a little (a
    /// signal just above what still counts as an activator), or none.
    enum class Presence { Present, Weak, Absent };

    void setMotion(Motion motion) { m_motion = motion; }
    Motion motion() const { return m_motion; }

    /// The still position; clamped to the reach when read.
    void setPosition(int position) { m_position = position; }
    int stillPosition() const { return m_position; }

    /// The travel [low, high] that a sweep covers, and the reach, set to the
    /// same; wraps: a sweep runs on from low again after high.
    void setTravel(int low, int high, bool wraps);
    int travelLow() const { return m_low; }
    int travelHigh() const { return m_high; }
    /// How far a still activator can stand: [low, high], at least the travel.
    void setReach(int low, int high);
    int reachLow() const { return m_reachLow; }
    int reachHigh() const { return m_reachHigh; }

    /// One full sweep (there and back, or one turn) takes this long.
    void setPeriodMs(int periodMs) { m_periodMs = qMax(1, periodMs); }
    int periodMs() const { return m_periodMs; }

    void setPresence(Presence presence) { m_presence = presence; }
    Presence presence() const { return m_presence; }
    /// Present or absent; without an activator the coils see almost nothing.
    void setPresent(bool present) { m_presence = present ? Presence::Present : Presence::Absent; }
    /// A weak activator is still there: the sensor goes on tracking it.
    bool isPresent() const { return m_presence != Presence::Absent; }

    /// Position at nowMs, always within the travel.
    int positionAt(qint64 nowMs) const;

private:
    Motion m_motion = Motion::Still;
    int m_position = 0;
    int m_low = -7000;
    int m_high = 7000;
    int m_reachLow = -7000;
    int m_reachHigh = 7000;
    bool m_wraps = false;
    int m_periodMs = 10000;
    Presence m_presence = Presence::Present;
};
