// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxPrompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Shows each prompt as a Qt dialog that is opened without blocking and reports through a callback
// once it is finished. The three open methods build their dialog, pass it through prepare, connect
// finished and then call open(). Messages and choices also return a function from dismissal with
// which the caller can withdraw the question unanswered.
MessageBoxPrompts::MessageBoxPrompts(QWidget *parent)
    : m_parent(parent)
{
}

// Must run before the dialog is shown: changing a window flag on a visible widget hides it.
// WA_DeleteOnClose frees the dialog, since the open methods keep no pointer to it.
void MessageBoxPrompts::prepare(QWidget &dialog) const
{
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    if (m_keepAbove)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// The QPointer turns null when the dialog is deleted, so the returned function may be called late
// and then does nothing.
PromptService::Dismiss MessageBoxPrompts::dismissal(QDialog *dialog)
{
    return [guard = QPointer<QDialog>(dialog)] {
        if (!guard)
            return;
        // Nobody waits for the answer any more.
        QObject::disconnect(guard, &QDialog::finished, nullptr, nullptr);
        // close() can emit finished, which would run the caller's callback; that is why the signal
        // is disconnected first.
        guard->close();
    };
}

PromptService::Dismiss MessageBoxPrompts::openMessage(const Prompt &prompt, std::function<void(Answer)> answered)
{
    auto *box = new QMessageBox(m_parent);
    box->setWindowTitle(prompt.title);
    box->setText(prompt.text);
    switch (prompt.buttons) {
    case Buttons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::SaveDiscard:
        // No escape: Escape and the close box must not throw anything away.
        box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard);
        box->setDefaultButton(QMessageBox::Save);
        break;
    }
    prepare(*box);
    // For a message box the result is the standard button's value. Whatever is not Ok, Save or
    // Discard is reported as Cancel.
    QObject::connect(box, &QDialog::finished, box, [answered = std::move(answered)](int result) {
        switch (result) {
        case QMessageBox::Ok:
            answered(Answer::Ok);
            return;
        case QMessageBox::Save:
            answered(Answer::Save);
            return;
        case QMessageBox::Discard:
            answered(Answer::Discard);
            return;
        default:
            answered(Answer::Cancel);
        }
    });
    box->open();
    return dismissal(box);
}

void MessageBoxPrompts::openErrorReport(const Prompt &prompt, std::function<void()> closed)
{
    auto *box = new QMessageBox(QMessageBox::Critical, prompt.title, prompt.text, QMessageBox::Ok, m_parent);
    prepare(*box);
    // closed may be empty, and calling an empty std::function throws, so it is connected only when
    // set.
    if (closed)
        QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)] { closed(); });
    box->open();
}

PromptService::Dismiss MessageBoxPrompts::openChoice(const Prompt &prompt,
                                                     std::function<void(std::optional<int>)> chosen)
{
    auto *dialog = new QDialog(m_parent);
    dialog->setObjectName(QStringLiteral("ChoiceDialog"));
    dialog->setWindowTitle(prompt.title);
    auto *layout = new QVBoxLayout(dialog);
    auto *text = new QLabel(prompt.text, dialog);
    layout->addWidget(text);
    auto *list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("Choices"));
    list->addItems(prompt.choices);
    // An empty list keeps its current row at -1, which leaves OK disabled below.
    if (!prompt.choices.isEmpty())
        list->setCurrentRow(0);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    // Set by hand once, because the first row was selected before the connection that follows
    // could see it.
    ok->setEnabled(list->currentRow() >= 0);
    QObject::connect(list, &QListWidget::currentRowChanged, ok, [ok](int row) { ok->setEnabled(row >= 0); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    prepare(*dialog);
    // Reports an index into prompt.choices: OK on the preselected first entry gives 0, while
    // Cancel gives nullopt. The list can still be read here because the dialog, its parent, exists
    // while finished is emitted.
    QObject::connect(dialog, &QDialog::finished, dialog, [list, chosen = std::move(chosen)](int result) {
        if (result != QDialog::Accepted || list->currentRow() < 0)
            chosen(std::nullopt);
        else
            chosen(list->currentRow());
    });
    dialog->open();
    return dismissal(dialog);
}
