// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReportFileDialog.h"

/// The platform's save dialog, window-modal over the history and opened
/// without a nested event loop.
class QtReportFileDialog : public ReportFileDialog
{
public:
    void askSaveFile(QWidget *parent, const QString &suggestedName, Chosen chosen) override;
};
