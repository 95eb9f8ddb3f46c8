// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwitchState.h"

namespace SwitchState {

namespace {

constexpr qint32 FullTurn = 16384;
constexpr qint32 HalfTurn = 8192;

Shown inverted(Shown shown)
{
    switch (shown) {
    case Shown::Open:
        return Shown::Closed;
    case Shown::Closed:
        return Shown::Open;
    case Shown::Unchanged:
        break;
    }
    return Shown::Unchanged;
}

// How far the reading lies past a point, going forward round the turn
// (one turn is added to a negative difference, once).
qint32 pastPoint(qint32 reading, qint32 point)
{
    qint32 difference = qint32(quint32(reading) - quint32(point));
    if (difference < 0)
        difference += FullTurn;
    return difference;
}

Shown rotary(const SwitchPoll &poll)
{
    const qint32 p = poll.OrientedSwitchReading;
    Shown shown = Shown::Unchanged;
    if (pastPoint(p, poll.HighProximityLevel) < HalfTurn)
        shown = Shown::Closed;
    if (pastPoint(p, poll.LowProximityLevel) > HalfTurn)
        shown = Shown::Open;
    if (poll.reverseSwitch)
        shown = inverted(shown);
    if (poll.rotaryReversed)
        shown = inverted(shown);
    return shown;
}

// Which of the two states a reading beyond each point shows, before
// ReverseSwitch swaps them.
Shown linear(qint32 reading, bool aboveClosedShowsClosed, const SwitchPoll &poll)
{
    const Shown aboveClosed = aboveClosedShowsClosed ? Shown::Closed : Shown::Open;
    const Shown belowOpen = inverted(aboveClosed);
    Shown shown = Shown::Unchanged;
    if (aboveClosedShowsClosed) {
        if (reading > poll.HighProximityLevel)
            shown = aboveClosed;
        else if (reading < poll.LowProximityLevel)
            shown = belowOpen;
    } else {
        if (reading < poll.LowProximityLevel)
            shown = belowOpen;
        else if (reading > poll.HighProximityLevel)
            shown = aboveClosed;
    }
    return poll.reverseSwitch ? inverted(shown) : shown;
}

} // namespace

Shown decide(const SwitchPoll &poll)
{
    if (poll.isRotary)
        return rotary(poll);
    if (poll.HighProximityLevel >= 0 && poll.LowProximityLevel < 0)
        return linear(poll.OrientedSwitchReading, true, poll);
    return linear(poll.SwitchReading, false, poll);
}

} // namespace SwitchState
