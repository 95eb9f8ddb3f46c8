// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileDialogs.h"

#include <QList>

/// Answers the file dialogs as the user would, at once: a file name, or
/// Cancel.
class AnsweringDialogs : public FileDialogs
{
public:
    QCoro::Task<std::optional<QString>> askSaveFileName(Request request) override
    {
        asked.append(request);
        // A copy: a coroutine's co_return moves from a named object.
        co_return std::optional<QString>(answer);
    }
    QCoro::Task<std::optional<QString>> askOpenFileName(Request request) override
    {
        askedToOpen.append(request);
        co_return std::optional<QString>(openAnswer);
    }

    std::optional<QString> answer;
    QList<SaveRequest> asked;
    std::optional<QString> openAnswer;
    QList<Request> askedToOpen;
};
