// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimActivator.h"

#include <algorithm>

// Turns a time into an activator position without keeping any running state. setTravel() also
// resets the reach to the travel, so setReach() has to come after it; positionAt() then clamps a
// still position to the reach or moves through the travel.
void SimActivator::setTravel(int low, int high, bool wraps)
{
    m_low = std::min(low, high);
    m_high = std::max(low, high);
    m_wraps = wraps;
    m_reachLow = m_low;
    m_reachHigh = m_high;
}

void SimActivator::setReach(int low, int high)
{
    m_reachLow = std::min({low, high, m_low});
    m_reachHigh = std::max({low, high, m_high});
}

int SimActivator::positionAt(qint64 nowMs) const
{
    if (m_motion == Motion::Still)
        return std::clamp(m_position, m_reachLow, m_reachHigh);

    const qint64 span = qint64(m_high) - m_low;
    // Adding the period keeps negative times in range: -1 with a period of 10000 gives 9999.
    const qint64 phase = ((nowMs % m_periodMs) + m_periodMs) % m_periodMs;
    if (m_wraps)
        return int(m_low + phase * (span + 1) / m_periodMs);
    // Out from low to high in the first half of the period, back in the second.
    const qint64 half = m_periodMs / 2 > 0 ? m_periodMs / 2 : 1;
    const qint64 along = phase < half ? phase : m_periodMs - phase;
    // An odd period needs the cap: with period 3, half is 1 and along reaches 2.
    return int(m_low + std::min(span, along * span / half));
}
