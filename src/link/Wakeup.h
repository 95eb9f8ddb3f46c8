// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <coroutine>
#include <memory>

/// Suspends one coroutine until the first of several events wakes it; the
/// later ones are ignored. Co-await it once: the result is the reason given
/// by the event that won.
///
/// An event that happens at the top of an event handler (a timer, a stop
/// request) resumes the coroutine at once. An event that happens in the
/// middle of other work (a packet cut out of bytes that are still being
/// examined) resumes it on the event loop's next turn instead, so the work
/// it interrupts is finished first.
class Wakeup
{
public:
    Wakeup();

    /// Resumes the waiting coroutine now.
    void wakeNow(int reason);
    /// Resumes the waiting coroutine from the event loop.
    void wakeLater(int reason);
    /// Decides the reason now and leaves the resuming to resume(), which
    /// the caller makes once the work in hand is finished: no trip through
    /// the event loop. Later events are ignored as for the other two; false
    /// when an earlier one had won.
    bool settle(int reason) { return claim(reason); }
    /// Resumes a coroutine that waits on a settled wakeup.
    void resume();
    bool isWoken() const { return m_state->woken; }
    int reason() const { return m_state->reason; }

    bool await_ready() const noexcept { return m_state->woken; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { m_state->handle = handle; }
    int await_resume() const noexcept { return m_state->reason; }

private:
    struct State {
        std::coroutine_handle<> handle;
        bool woken = false;
        int reason = 0;
    };
    bool claim(int reason);

    std::shared_ptr<State> m_state;
};
