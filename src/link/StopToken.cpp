// SPDX-License-Identifier: GPL-3.0-or-later
#include "StopToken.h"

#include <vector>

// Carries a stop request from a StopSource to the activities holding its tokens, through one
// shared StopState. onStop() stores a callback there under an id, and the returned StopCallback
// erases it when destroyed. raise() only ever lifts the level and runs the callbacks that have
// become due, inside the caller's own call.
StopCallback::StopCallback(std::shared_ptr<detail::StopState> state, int id)
    : m_state(std::move(state))
    , m_id(id)
{
}

StopCallback::~StopCallback()
{
    reset();
}

StopCallback::StopCallback(StopCallback &&other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(other.m_id)
{
    other.m_id = 0;
}

StopCallback &StopCallback::operator=(StopCallback &&other) noexcept
{
    if (this != &other) {
        reset();
        m_state = std::move(other.m_state);
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void StopCallback::reset()
{
    // Erasing an id that raise() has already removed does nothing, so a callback may destroy its
    // own registration.
    if (m_state && m_id)
        m_state->callbacks.erase(m_id);
    m_state.reset();
    m_id = 0;
}

StopToken::StopToken(std::shared_ptr<detail::StopState> state)
    : m_state(std::move(state))
{
}

bool StopToken::stopRequested() const
{
    return level() != StopLevel::None;
}

bool StopToken::cancelled() const
{
    return level() == StopLevel::Cancel;
}

StopLevel StopToken::level() const
{
    return m_state ? m_state->level : StopLevel::None;
}

StopCallback StopToken::onStop(StopLevel level, std::function<void()> callback) const
{
    if (!m_state)
        return {};
    // Levels compare in enum order: a Graceful callback registered after a cancel runs here,
    // before onStop() returns, while a Cancel callback registered after a graceful stop is stored.
    if (m_state->level >= level) {
        callback();
        return {};
    }
    const int id = m_state->nextId++;
    m_state->callbacks.emplace(id, detail::StopState::Entry{level, std::move(callback)});
    return StopCallback(m_state, id);
}

StopSource::StopSource()
    : m_state(std::make_shared<detail::StopState>())
{
}

StopToken StopSource::token() const
{
    return StopToken(m_state);
}

void StopSource::requestStop()
{
    raise(StopLevel::Graceful);
}

void StopSource::cancel()
{
    raise(StopLevel::Cancel);
}

StopLevel StopSource::level() const
{
    return m_state->level;
}

void StopSource::raise(StopLevel level)
{
    if (level <= m_state->level)
        return;
    m_state->level = level;
    // The callbacks may end registrations (their own included) and ask for
    // more stops; each due one runs once, from a list taken beforehand.
    // Those waiting for a cancel go first: a cancel ends waits at once,
    // which a graceful callback of the same wait would only defer.
    std::vector<int> due;
    // With entry 1 for Graceful and entry 2 for Cancel, a cancel gives the list 2, 1; a graceful
    // stop gives just 1 and leaves 2 registered.
    for (const StopLevel pass : {StopLevel::Cancel, StopLevel::Graceful}) {
        for (const auto &[id, entry] : m_state->callbacks) {
            if (entry.level == pass && entry.level <= level)
                due.push_back(id);
        }
    }
    // A callback may destroy the StopSource, so the loop holds the state itself and no longer
    // touches m_state.
    const auto keep = m_state;
    for (const int id : due) {
        const auto it = keep->callbacks.find(id);
        if (it == keep->callbacks.end())
            continue;
        // Moved out and erased before the call, so the function is not destroyed while it runs.
        std::function<void()> callback = std::move(it->second.callback);
        keep->callbacks.erase(it);
        callback();
    }
}
