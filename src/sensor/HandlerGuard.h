// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PromptService.h"

#include <QString>
#include <exception>
#include <utility>

/// Runs a user-action handler; an error that escapes it ends the handler and
/// is shown as an error report. Qt never sees the exception.
template<typename Handler>
void runGuarded(PromptService &prompts, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &e) {
        prompts.errorReport(QString::fromUtf8(e.what()));
    } catch (...) {
        prompts.errorReport(QStringLiteral("Unknown error"));
    }
}
