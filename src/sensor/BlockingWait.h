// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <utility>

namespace blocking_detail {

// Writes through references to the waiting function's locals, so that function must not return
// before done is set. Catching every exception makes sure the loop is told to quit on failure too.
template<typename T>
QCoro::Task<> carry(QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error, bool &done,
                    QEventLoop &loop)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

// Separate from carry because there is no value to store, and std::optional cannot hold void.
inline QCoro::Task<> carryVoid(QCoro::Task<> task, std::exception_ptr &error, bool &done, QEventLoop &loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

} // namespace blocking_detail

/// Waits for a coroutine from code that is not one yet, processing events
/// meanwhile. Only for callers still being moved over to coroutines.
template<typename T>
T waitBlocking(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    blocking_detail::carry(std::move(task), result, error, done, loop);
    // A task that finishes without suspending has already called quit(), which has no effect on a
    // loop not yet running; exec() would then never return.
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    // Without an error, carry has filled the result, so it can be dereferenced.
    return std::move(*result);
}

inline void waitBlocking(QCoro::Task<> &&task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    blocking_detail::carryVoid(std::move(task), error, done, loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}
