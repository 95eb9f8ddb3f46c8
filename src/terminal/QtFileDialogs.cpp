// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtFileDialogs.h"

#include "Wakeup.h"

#include <QFileDialog>

// Builds Qt file dialogs from a request and turns their answer into an awaitable result. The save
// and open paths share makeDialog for the common settings, add their own mode, and hand the dialog
// to ask(), which opens it and suspends until it finishes.
QtFileDialogs::QtFileDialogs(QWidget *parent)
    : m_parent(parent)
{
}

QFileDialog *QtFileDialogs::makeDialog(const Request &request) const
{
    // The parent is a guarded pointer: if its widget is gone, the dialog opens without one.
    auto *dialog = new QFileDialog(m_parent ? m_parent->window() : nullptr, request.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setNameFilters(request.filters);
    if (!request.start.isEmpty())
        dialog->selectFile(request.start);
    // The dialog may be resized.
    dialog->setSizeGripEnabled(true);
    return dialog;
}

QFileDialog *QtFileDialogs::makeSaveDialog(const Request &request) const
{
    QFileDialog *dialog = makeDialog(request);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(request.defaultSuffix);
    // Replacing an existing file is asked first; the dialog offers no
    // read-only choice.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return dialog;
}

QCoro::Task<std::optional<QString>> QtFileDialogs::ask(QFileDialog *dialog)
{
    Wakeup wake;
    std::optional<QString> chosen;
    // The dialog deletes itself once closed, so the choice is copied here while it still exists.
    // Cancelling leaves chosen empty, and the waiting coroutine is woken either way.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, &wake, &chosen](int result) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            chosen = dialog->selectedFiles().constFirst();
        wake.wakeLater(1);
    });
    dialog->open();
    co_await wake;
    co_return chosen;
}

QCoro::Task<std::optional<QString>> QtFileDialogs::askSaveFileName(Request request)
{
    co_return co_await ask(makeSaveDialog(request));
}

QCoro::Task<std::optional<QString>> QtFileDialogs::askOpenFileName(Request request)
{
    QFileDialog *dialog = makeDialog(request);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    co_return co_await ask(dialog);
}
