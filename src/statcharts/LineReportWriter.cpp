// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineReportWriter.h"

#include "LineReport.h"
#include "StatisticsCharts.h"

#include <QBuffer>
#include <QChart>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

#include <memory>

namespace {

constexpr double FontPoints = 9.0;
/// Pictures drawn at twice the page's size stay sharp when printed or zoomed.
constexpr qreal PictureScale = 2.0;

QString fileProblem(const QSaveFile &file, const QString &path)
{
    return QStringLiteral("%1: %2").arg(path, file.errorString());
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileProblem(file, path);
    file.write(bytes);
    if (!file.commit())
        return fileProblem(file, path);
    return QString();
}

} // namespace

QList<QImage> LineReportWriter::pictures(const LineReport &report)
{
    QList<QImage> images;
    const QSize size(LineReport::ChartWidth, LineReport::ChartHeight);
    for (const LineReport::Chart &c : report.charts()) {
        const LineFigures::Kind &kind = report.figures().kinds[c.kind];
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
    return write(path, report.html(sources).toUtf8());
}

QString LineReportWriter::writePdf(const LineReport &report, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileProblem(file, path);
    {
        QPdfWriter writer(&file);
        writer.setTitle(report.title());
        writer.setCreator(QStringLiteral("VerroLink"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QTextDocument document;
        QFont font;
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(FontPoints);
        document.setDefaultFont(font);
        QStringList sources;
        const QList<QImage> images = pictures(report);
        for (qsizetype i = 0; i < images.size(); ++i) {
            sources << QStringLiteral("chart%1.png").arg(i + 1);
            document.addResource(QTextDocument::ImageResource, QUrl(sources.constLast()), images[i]);
        }
        document.setHtml(report.html(sources));
        document.print(&writer);
    }
    if (!file.commit())
        return fileProblem(file, path);
    return QString();
}
