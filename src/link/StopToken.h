// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <memory>

/// How far an activity has been asked to stop.
enum class StopLevel {
    None,
    /// Finish the exchange on the wire, then end: the link is wanted
    /// elsewhere, or the user pressed Stop. Delays end at once.
    Graceful,
    /// End at once, whatever is waiting: the window closes or the link is
    /// gone. Nothing more may be sent.
    Cancel,
};

namespace detail {
struct StopState;
}

/// A registration made by StopToken::onStop(); unregisters when destroyed.
class StopCallback
{
public:
    StopCallback() = default;
    StopCallback(std::shared_ptr<detail::StopState> state, int id);
    ~StopCallback();
    StopCallback(StopCallback &&other) noexcept;
    StopCallback &operator=(StopCallback &&other) noexcept;
    StopCallback(const StopCallback &) = delete;
    StopCallback &operator=(const StopCallback &) = delete;

private:
    void reset();

    std::shared_ptr<detail::StopState> m_state;
    int m_id = 0;
};

/// The side of a stop request that an activity reads. A default token never
/// stops. Copies share the request.
class StopToken
{
public:
    StopToken() = default;

    /// Graceful or cancel: start nothing new.
    bool stopRequested() const;
    /// Cancel: stop waiting now.
    bool cancelled() const;
    StopLevel level() const;

    /// Calls callback once the request reaches at least level (at once when
    /// it already has). The callback runs inside whoever asked for the stop.
    [[nodiscard]] StopCallback onStop(StopLevel level, std::function<void()> callback) const;

private:
    friend class StopSource;
    explicit StopToken(std::shared_ptr<detail::StopState> state);

    std::shared_ptr<detail::StopState> m_state;
};

/// The side that asks an activity to stop.
class StopSource
{
public:
    StopSource();

    StopToken token() const;
    /// Raises the request to Graceful (never lowers it).
    void requestStop();
    /// Raises the request to Cancel.
    void cancel();
    StopLevel level() const;

private:
    void raise(StopLevel level);

    std::shared_ptr<detail::StopState> m_state;
};

namespace detail {
struct StopState {
    StopLevel level = StopLevel::None;
    int nextId = 1;
    struct Entry {
        StopLevel level;
        std::function<void()> callback;
    };
    std::map<int, Entry> callbacks;
};
} // namespace detail
