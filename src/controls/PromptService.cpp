// SPDX-License-Identifier: GPL-3.0-or-later
#include "PromptService.h"

#include <QApplication>
#include <QMessageBox>

// Shows modal prompts, or hands them to a responder when one is set. Both methods add the prompt
// to the history first, so it is already recorded while the responder runs or the dialog is open.
// Without a responder the call blocks until the box is closed.
PromptService::Answer PromptService::message(const QString &text, const QString &title, Buttons buttons)
{
    const Prompt prompt{text, title, buttons};
    m_history.append(prompt);
    if (m_responder)
        return m_responder(prompt);

    QMessageBox box(m_parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                        : QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // With both buttons, Escape or closing the box counts as Cancel.
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void PromptService::errorReport(const QString &text)
{
    // The platform's own report is a stop-icon box titled with the application name.
    const Prompt prompt{text, QApplication::applicationName(), Buttons::Ok};
    m_history.append(prompt);
    if (m_responder) {
        // The answer is dropped, since an error report offers no choice.
        m_responder(prompt);
        return;
    }
    QMessageBox::critical(m_parent, prompt.title, text);
}
