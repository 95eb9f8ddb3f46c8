// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>

class LineReport;

/// Writes the line report with its charts drawn: the HTML as one file
/// with each chart inside it as a PNG, the PDF on A4 pages. Needs a
/// QApplication (the charts are graphics items), offscreen will do.
class LineReportWriter
{
public:
    /// An empty text on success, else one line saying why; an existing
    /// file is replaced only once the new one is complete.
    static QString writeHtml(const LineReport &report, const QString &path);
    static QString writePdf(const LineReport &report, const QString &path);

    /// Each of report.charts() drawn, at twice the size the page shows it.
    static QList<QImage> pictures(const LineReport &report);
};
