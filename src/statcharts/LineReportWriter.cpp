// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineReportWriter.h"

#include "LineReport.h"
#include "ReportPrinter.h"
#include "StatisticsCharts.h"

#include <QBuffer>
#include <QChart>

#include <memory>

namespace {

/// Pictures drawn at twice the page's size stay sharp when printed or zoomed.
constexpr qreal PictureScale = 2.0;

// The buffer writes straight into bytes, so the array holds the encoded picture once save() is
// done and nothing touches the disk.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The pictures come in the order of report.charts(). Both writers build their source lists in that
// same order and hand them to report.html(), so reordering or skipping one here would shift the
// sources against the charts.
QList<QImage> LineReportWriter::pictures(const LineReport &report)
{
    QList<QImage> images;
    const QSize size(LineReport::ChartWidth, LineReport::ChartHeight);
    for (const LineReport::Chart &c : report.charts()) {
        const LineFigures::Kind &kind = report.figures().kinds[c.kind];
        // Owns the chart for one turn of the loop. StatisticsCharts::picture() takes the chart out
        // of its temporary scene before returning, so it is deleted once, here.
        std::unique_ptr<QChart> chart;
        switch (c.type) {
        case LineReport::Chart::Yield:
            chart.reset(StatisticsCharts::yieldChart(kind.daily, kind.statistics.title()));
            break;
        case LineReport::Chart::Histogram:
            chart.reset(StatisticsCharts::histogram(kind.measurements[c.measurement]));
            break;
        case LineReport::Chart::Control:
            chart.reset(StatisticsCharts::controlChart(kind.measurements[c.measurement]));
            break;
        }
        images << StatisticsCharts::picture(chart.get(), size, PictureScale);
    }
    return images;
}

QString LineReportWriter::writeHtml(const LineReport &report, const QString &path)
{
    QStringList sources;
    for (const QImage &image : pictures(report))
        sources << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(image).toBase64());
    return ReportPrinter::writeFile(report.html(sources).toUtf8(), path);
}

QString LineReportWriter::writePdf(const LineReport &report, const QString &path)
{
    QStringList sources;
    ReportPrinter::Pictures pictures;
    // The class name is needed because the local list pictures hides the method.
    for (const QImage &image : LineReportWriter::pictures(report)) {
        // The size is read before the append, so the names run chart1.png, chart2.png and so on.
        // The same text becomes the picture's URL below, which ties each image to its place in the
        // HTML.
        sources << QStringLiteral("chart%1.png").arg(sources.size() + 1);
        pictures.append({QUrl(sources.constLast()), image});
    }
    return ReportPrinter::writePdf(report.title(), report.html(sources), pictures, path);
}
