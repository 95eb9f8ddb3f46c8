// SPDX-License-Identifier: GPL-3.0-or-later
#include "PromptService.h"

#include <QCoreApplication>

PromptService::Answer PromptService::message(const QString &text, const QString &title, Buttons buttons)
{
    const Prompt prompt{text, title, buttons, {}};
    m_history.append(prompt);
    if (m_responder)
        return m_responder(prompt);
    return showMessage(prompt);
}

void PromptService::errorReport(const QString &text)
{
    const Prompt prompt{text, errorReportTitle(), Buttons::Ok, {}};
    m_history.append(prompt);
    if (m_responder) {
        m_responder(prompt);
        return;
    }
    showErrorReport(prompt);
}

std::optional<int> PromptService::choose(const QString &text, const QString &title, const QStringList &choices)
{
    const Prompt prompt{text, title, Buttons::OkCancel, choices};
    m_history.append(prompt);
    std::optional<int> choice;
    if (m_choiceResponder)
        choice = m_choiceResponder(prompt);
    else if (m_responder)
        choice = m_responder(prompt) == Answer::Ok && !choices.isEmpty() ? std::optional<int>(0) : std::nullopt;
    else
        choice = showChoice(prompt);
    if (choice && (*choice < 0 || *choice >= choices.size()))
        return std::nullopt;
    return choice;
}

QString PromptService::errorReportTitle() const
{
    // The platform's own report is titled with the application's name.
    return QCoreApplication::applicationName();
}
