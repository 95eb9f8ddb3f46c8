// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtReportFileDialog.h"

#include <QFileDialog>

// Opens a save dialog without blocking and passes the picked path to the caller's callback. The
// connection owns the callback and the dialog deletes itself on closing, so neither needs an
// owner; cancelling emits no fileSelected.
void QtReportFileDialog::askSaveFile(QWidget *parent, const QString &suggestedName, Chosen chosen)
{
    auto *dialog = new QFileDialog(parent, QStringLiteral("Save Report"), suggestedName,
                                   QStringLiteral("PDF document (*.pdf)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets one: report becomes report.pdf.
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString &file) {
        if (!file.isEmpty())
            chosen(file);
    });
    dialog->open();
}
