// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPrinter.h"

#include "FileWriter.h"
#include "TraceabilityReport.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

constexpr double FontPoints = 9.0;

QString fileProblem(const std::optional<QString> &failure, const QString &path)
{
    return failure ? QStringLiteral("%1: %2").arg(path, *failure) : QString();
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
    return fileProblem(FileWriter::write(path,
                                         [&](QIODevice &device) -> std::optional<QString> {
                                             print(title, html, pictures, device);
                                             return std::nullopt;
                                         }),
                       path);
}

void ReportPrinter::print(const QString &title, const QString &html, const Pictures &pictures, QIODevice &device)
{
    QPdfWriter writer(&device);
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

QString ReportPrinter::writeFile(const QByteArray &bytes, const QString &path)
{
    return fileProblem(FileWriter::write(path, bytes), path);
}
