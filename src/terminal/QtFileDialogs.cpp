// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtFileDialogs.h"

#include <QFileDialog>

QtFileDialogs::QtFileDialogs(QWidget *parent)
    : m_parent(parent)
{
}

std::optional<QString> QtFileDialogs::askSaveFileName(const SaveRequest &request)
{
    QFileDialog dialog(m_parent ? m_parent->window() : nullptr, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Replacing an existing file is asked first; the dialog offers no
    // read-only choice and may be resized.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
