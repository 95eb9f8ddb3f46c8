// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileDialogs.h"

#include <QPointer>

class QFileDialog;
class QWidget;

/// The platform's file dialogs, modal over the given window.
class QtFileDialogs : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget *parent = nullptr);

    QCoro::Task<std::optional<QString>> askSaveFileName(Request request) override;
    QCoro::Task<std::optional<QString>> askOpenFileName(Request request) override;

    /// The save dialog as it is shown, not yet open (tests look at its options).
    QFileDialog *makeSaveDialog(const Request &request) const;

private:
    QFileDialog *makeDialog(const Request &request) const;
    static QCoro::Task<std::optional<QString>> ask(QFileDialog *dialog);

    QPointer<QWidget> m_parent;
};
