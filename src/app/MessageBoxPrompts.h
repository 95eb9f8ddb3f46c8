// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PromptService.h"

#include <QPointer>

class QDialog;
#include <QWidget>

/// The prompts shown for real: modal message boxes, the platform's error
/// report (a stop-icon box titled with the application's name) and a list to
/// choose from.
class MessageBoxPrompts : public PromptService
{
public:
    explicit MessageBoxPrompts(QWidget *parent = nullptr);

    void setParentWidget(QWidget *parent) { m_parent = parent; }
    /// While set, every dialog stays above all other windows. Start-up sets
    /// it: its messages must be seen above the splash window before the main
    /// window exists on screen.
    void setKeepAbove(bool keepAbove) { m_keepAbove = keepAbove; }
    bool keepAbove() const { return m_keepAbove; }

protected:
    Dismiss openMessage(const Prompt &prompt, std::function<void(Answer)> answered) override;
    void openErrorReport(const Prompt &prompt, std::function<void()> closed) override;
    Dismiss openChoice(const Prompt &prompt, std::function<void(std::optional<int>)> chosen) override;

private:
    /// Window flags and stacking common to every dialog; the dialog goes
    /// when it closes.
    void prepare(QWidget &dialog) const;
    /// Closes a dialog that is no longer wanted without reporting anything.
    static Dismiss dismissal(QDialog *dialog);

    QPointer<QWidget> m_parent;
    bool m_keepAbove = false;
};
