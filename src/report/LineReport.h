// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineFigures.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

/// The line report of a period as an HTML document: what the stats command
/// prints, and where the charts go. The charts themselves are drawn by
/// whoever writes the report; the document names each by the source it is
/// given. Every text from the records is escaped.
class LineReport
{
public:
    struct Chart {
        enum Type { Yield, Histogram, Control };
        Type type = Yield;
        /// In figures().kinds, and in that kind's measurements.
        int kind = 0;
        int measurement = -1;
    };

    explicit LineReport(LineFigures figures);

    void setOrigin(const QDateTime &generatedAt, const QString &applicationVersion, const QString &source);

    const LineFigures &figures() const { return m_figures; }
    QString title() const;
    /// In the order the document shows them: for each kind its yield per
    /// day, then a histogram and a control chart of each measurement that
    /// has limits, or of every measurement of a kind where none has.
    QList<Chart> charts() const;
    /// sources: what an image's src is, one a chart in charts()' order.
    QString html(const QStringList &sources) const;

    /// Charts' width in the document, in pixels of a 96 dpi page.
    static constexpr int ChartWidth = 640;
    static constexpr int ChartHeight = 340;

private:
    QString periodText() const;
    QString kindHtml(int kind, const QStringList &sources, qsizetype &next) const;

    LineFigures m_figures;
    QDateTime m_generatedAt;
    QString m_applicationVersion;
    QString m_source;
};
