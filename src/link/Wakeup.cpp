// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wakeup.h"

#include <QTimer>

#include <utility>

Wakeup::Wakeup()
    : m_state(std::make_shared<State>())
{
}

bool Wakeup::claim(int reason)
{
    if (m_state->woken)
        return false;
    m_state->woken = true;
    m_state->reason = reason;
    return true;
}

void Wakeup::wakeNow(int reason)
{
    if (!claim(reason))
        return;
    if (const std::coroutine_handle<> handle = std::exchange(m_state->handle, {}))
        handle.resume();
}

void Wakeup::resume()
{
    if (!m_state->woken)
        return;
    if (const std::coroutine_handle<> handle = std::exchange(m_state->handle, {}))
        handle.resume();
}

void Wakeup::wakeLater(int reason)
{
    if (!claim(reason) || !m_state->handle)
        return;
    // The state, not this object, goes with the call: the awaiting frame may
    // have gone on (and this object with it) by the time the loop gets there.
    QTimer::singleShot(0, [state = m_state] {
        if (const std::coroutine_handle<> handle = std::exchange(state->handle, {}))
            handle.resume();
    });
}
