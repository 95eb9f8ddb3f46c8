// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPrinter.h"

#include "TraceabilityReport.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

constexpr double FontPoints = 9.0;

QString fileProblem(const QSaveFile &file, const QString &path)
{
    return QStringLiteral("%1: %2").arg(path, file.errorString());
}

} // namespace

QString ReportPrinter::writePdf(const TraceabilityReport &report, const QString &path)
{
    return writePdf(report.title(), report.html(), {}, path);
}

QString ReportPrinter::writeHtml(const TraceabilityReport &report, const QString &path)
{
    return writeFile(report.html().toUtf8(), path);
}

QString ReportPrinter::writePdf(const QString &title, const QString &html, const Pictures &pictures,
                                const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileProblem(file, path);
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("VerroLink"));
        // The document keeps a margin of 2 cm of its own around each page
        // and puts the page number in it; the paper adds none.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QTextDocument document;
        QFont font;
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(FontPoints);
        document.setDefaultFont(font);
        for (const auto &[address, picture] : pictures)
            document.addResource(QTextDocument::ImageResource, address, picture);
        document.setHtml(html);
        // Without a page size of its own, the document is laid out on the
        // writer's pages and each page is numbered.
        document.print(&writer);
    }
    if (!file.commit())
        return fileProblem(file, path);
    return QString();
}

QString ReportPrinter::writeFile(const QByteArray &bytes, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileProblem(file, path);
    file.write(bytes);
    if (!file.commit())
        return fileProblem(file, path);
    return QString();
}
