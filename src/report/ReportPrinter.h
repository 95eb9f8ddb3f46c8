// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

class QIODevice;
class TraceabilityReport;

/// Writes a report as a PDF (laid out by Qt's text document on A4 pages,
/// numbered) or as the HTML itself. Needs a QGuiApplication for the fonts,
/// which the offscreen platform provides without a display.
class ReportPrinter
{
public:
    /// An empty text on success, else one line saying why; an existing
    /// file is replaced only once the new one is complete and on the disk,
    /// and a device or a pipe is written in place (FileWriter).
    static QString writePdf(const TraceabilityReport &report, const QString &path);
    static QString writeHtml(const TraceabilityReport &report, const QString &path);

    /// Pictures the HTML names by their addresses.
    using Pictures = QList<std::pair<QUrl, QImage>>;
    /// Any report's HTML as a PDF, as writePdf() lays it out.
    static QString writePdf(const QString &title, const QString &html, const Pictures &pictures, const QString &path);
    /// The bytes as the file's whole content, as writeHtml() writes it.
    static QString writeFile(const QByteArray &bytes, const QString &path);

private:
    /// The PDF into device; the writer's failures are the device's.
    static void print(const QString &title, const QString &html, const Pictures &pictures, QIODevice &device);
};
