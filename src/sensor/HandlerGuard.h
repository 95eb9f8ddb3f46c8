// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PortLostError.h"
#include "PromptService.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <utility>

/// Runs a user-action handler; an error that escapes it ends the handler and
/// is shown as an error report. A port that went away is told once, where
/// the link is watched, not by every handler it ended. Qt never sees the
/// exception.
template<typename Handler>
void runGuarded(PromptService &prompts, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const PortLostError &) {
    } catch (const std::exception &e) {
        prompts.errorReport(QString::fromUtf8(e.what()));
    } catch (...) {
        prompts.errorReport(QStringLiteral("Unknown error"));
    }
}

namespace handler_detail {
inline QCoro::Task<> guard(PromptService &prompts, QCoro::Task<> handler)
{
    try {
        co_await std::move(handler);
    } catch (const PortLostError &) {
    } catch (const std::exception &e) {
        prompts.errorReport(QString::fromUtf8(e.what()));
    } catch (...) {
        prompts.errorReport(QStringLiteral("Unknown error"));
    }
}
} // namespace handler_detail

/// Carries a handler coroutine, started by a signal and awaited by nobody, to
/// its end: an error that escapes it is shown as an error report when it
/// happens, never lost.
inline void runGuarded(PromptService &prompts, QCoro::Task<> handler)
{
    handler_detail::guard(prompts, std::move(handler));
}
