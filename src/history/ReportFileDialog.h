// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

/// Asks where to save a report, behind an interface so tests can answer.
/// The question is asked without waiting: the answer comes through chosen.
class ReportFileDialog
{
public:
    /// The chosen file's full name; never called when the user cancels.
    using Chosen = std::function<void(const QString &path)>;

    ReportFileDialog() = default;
    virtual ~ReportFileDialog() = default;
    ReportFileDialog(const ReportFileDialog &) = delete;
    ReportFileDialog &operator=(const ReportFileDialog &) = delete;

    /// Shows the question over parent, suggesting suggestedName (a full
    /// path: the dialog opens in its folder).
    virtual void askSaveFile(QWidget *parent, const QString &suggestedName, Chosen chosen) = 0;
};
