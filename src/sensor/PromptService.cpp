// SPDX-License-Identifier: GPL-3.0-or-later
#include "PromptService.h"

#include "Wakeup.h"

#include <QCoreApplication>

namespace {
// Turns dialogs that report through callbacks into awaitable prompts. A prompt is first recorded
// in the history, then answered by a responder if one is set, otherwise shown through the virtual
// open functions. While a dialog is open the coroutine sleeps on a Wakeup, and the reason it wakes
// with tells an answer from a cancelled asker.
enum Reason { Answered = 1, Cancelled };
}

QCoro::Task<PromptService::Answer> PromptService::message(QString text, QString title, Buttons buttons,
                                                          StopToken stop)
{
    const Prompt prompt{text, title, buttons, {}};
    m_history.append(prompt);
    if (m_responder)
        co_return m_responder(prompt);
    // Checked before opening, so an asker that is already cancelled causes no dialog.
    if (stop.cancelled())
        co_return Answer::Cancel;

    Wakeup wake;
    Answer answer = Answer::Cancel;
    const Dismiss dismiss = openMessage(prompt, [&wake, &answer](Answer given) {
        // Once the wait is decided, a late answer must not change the result.
        if (wake.isWoken())
            return;
        answer = given;
        wake.wakeLater(Answered);
    });
    const StopCallback cancel = stop.onStop(StopLevel::Cancel, [&wake] { wake.wakeNow(Cancelled); });
    if (co_await wake == Cancelled) {
        // The function may be empty, as SilentPrompts returns it, and calling an empty
        // std::function throws.
        if (dismiss)
            dismiss();
        co_return Answer::Cancel;
    }
    co_return answer;
}

void PromptService::errorReport(const QString &text)
{
    const Prompt prompt{text, errorReportTitle(), Buttons::Ok, {}};
    m_history.append(prompt);
    if (m_responder) {
        m_responder(prompt);
        return;
    }
    openErrorReport(prompt, {});
}

QCoro::Task<> PromptService::errorReportShown(QString text)
{
    const Prompt prompt{text, errorReportTitle(), Buttons::Ok, {}};
    m_history.append(prompt);
    if (m_responder) {
        m_responder(prompt);
        co_return;
    }
    Wakeup wake;
    // There is no stop token here: closing the report is what ends the wait.
    openErrorReport(prompt, [&wake] { wake.wakeLater(Answered); });
    co_await wake;
}

QCoro::Task<std::optional<int>> PromptService::choose(QString text, QString title, QStringList choices,
                                                      StopToken stop)
{
    const Prompt prompt{text, title, Buttons::OkCancel, choices};
    m_history.append(prompt);
    std::optional<int> choice;
    if (m_choiceResponder) {
        choice = m_choiceResponder(prompt);
    } else if (m_responder) {
        // An OK for an empty list has no first entry to pick, so it counts as cancelled.
        choice = m_responder(prompt) == Answer::Ok && !choices.isEmpty() ? std::optional<int>(0) : std::nullopt;
    } else if (!stop.cancelled()) {
        Wakeup wake;
        const Dismiss dismiss = openChoice(prompt, [&wake, &choice](std::optional<int> chosen) {
            if (wake.isWoken())
                return;
            choice = chosen;
            wake.wakeLater(Answered);
        });
        const StopCallback cancel = stop.onStop(StopLevel::Cancel, [&wake] { wake.wakeNow(Cancelled); });
        if (co_await wake == Cancelled) {
            if (dismiss)
                dismiss();
            co_return std::nullopt;
        }
    }
    // Covers responders and dialogs alike: with three choices, 0 to 2 pass and -1 or 3 become no
    // choice.
    if (choice && (*choice < 0 || *choice >= choices.size()))
        co_return std::nullopt;
    co_return choice;
}

QString PromptService::errorReportTitle() const
{
    // The platform's own report is titled with the application's name.
    return QCoreApplication::applicationName();
}
