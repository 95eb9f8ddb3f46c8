// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCommand.h"

#include "CliError.h"
#include "CliOptions.h"
#include "LineFigures.h"
#include "LineReport.h"
#include "LineReportWriter.h"
#include "NumberFormat.h"
#include "RecordConnection.h"
#include "RecordQuery.h"
#include "RecordsError.h"
#include "ReportPrinter.h"
#include "StatisticsQuery.h"
#include "StatsCommand.h"
#include "TraceabilityReport.h"

#include <QApplication>
#include <QTextStream>

// Writes a report on stored records to a PDF or HTML file, either the history of one sensor or,
// with --line, the figures of a period. makeApplication() has to come first, since the kind of
// application object decides what can be drawn, and run() and runLine() check for it. Both check
// their options before they read the store, refuse an empty result, write the file and only then
// print a line about it. Failures they find are thrown as CliError. The options and the stream are
// held by reference and must outlive the command.
ReportCommand::ReportCommand(const CliOptions &options, QTextStream &out)
    : m_options(options)
    , m_out(out)
{
}

namespace {

// A Qt message handler is a plain function without an argument for own data, so the handler to
// pass on to is kept here.
QtMessageHandler g_previousHandler = nullptr;

/// Without a desktop session Qt's GUI start-up warns that it has no runtime
/// directory; the report never uses one, and a console program's standard
/// error holds one line a failure, so that warning alone is dropped.
void withoutRuntimeDirWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // Null until makeApplication() has stored the handler it replaced.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

std::unique_ptr<QCoreApplication> ReportCommand::makeApplication(int &argc, char **argv)
{
    // The arguments are read from argv because QCoreApplication::arguments() needs the object that
    // is still to be chosen. The program's name at index 0 is left out.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CliOptions options = CliOptions::parse(arguments);
    // Help and refused options draw nothing, so they do without the GUI start-up.
    if (options.command != CliOptions::Command::Report || options.help || !options.error.isEmpty())
        return std::make_unique<QCoreApplication>(argc, argv);
    // Qt picks its platform while the application is constructed, so this must be set before; it
    // replaces a value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the QApplication exists, because the warning comes from its start-up.
    g_previousHandler = qInstallMessageHandler(withoutRuntimeDirWarning);
    // The line report's charts are graphics items, which need widgets.
    return std::make_unique<QApplication>(argc, argv);
}

int ReportCommand::run()
{
    const RecordsOptions &o = m_options.records;
    if (o.line)
        return runLine();
    if (o.sensor.isEmpty())
        throw CliError(QStringLiteral("report needs --sensor ID"));
    // A sensor's report is its whole history; the period is the line report's.
    if (!o.station.isEmpty() || o.sinceMs || o.untilMs)
        throw CliError(QStringLiteral("report --sensor takes no --station, --since or --until (they are for --line)"));
    // The two tests are equal when both files or neither are given, so exactly one gets past here.
    if (o.pdf.isEmpty() == o.html.isEmpty())
        throw CliError(QStringLiteral("report needs one of --pdf FILE and --html FILE"));
    // Only the PDF needs this; an HTML report also works with a plain QCoreApplication.
    if (!o.pdf.isEmpty() && !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw CliError(QStringLiteral("report: a PDF needs a GUI application for its fonts"));
    const RecordsUrl url = RecordsUrl::configured();
    if (!url.isValid())
        throw CliError(url.error);
    RecordFilter filter;
    filter.sensorId = o.sensor;
    QList<ActionRecord> records;
    try {
        records = RecordQuery::read(url, filter);
    } catch (const RecordsError &e) {
        throw CliError(e.message());
    }
    // Checked before the file is written, so an unknown sensor leaves no empty report behind.
    if (records.isEmpty())
        throw CliError(QStringLiteral("no records of sensor %1 in %2").arg(o.sensor, url.displayText()));

    TraceabilityReport report(o.sensor, records);
    report.setOrigin(QDateTime::currentDateTimeUtc(), QCoreApplication::applicationVersion(), url.displayText());
    // Exactly one of the two names is filled by now, so an empty pdf means HTML.
    const QString file = o.pdf.isEmpty() ? o.html : o.pdf;
    const QString problem = o.pdf.isEmpty() ? ReportPrinter::writeHtml(report, file) : ReportPrinter::writePdf(report, file);
    // The writers return their failure as text, and an empty one means the file was written.
    if (!problem.isEmpty())
        throw CliError(problem);
    const QString actions = NumberFormat::counted(records.size(), u"action", u"actions");
    m_out << QStringLiteral("Wrote the traceability report of sensor %1 (%2) in %3.\n").arg(o.sensor, actions, file);
    return 0;
}

int ReportCommand::runLine()
{
    const RecordsOptions &o = m_options.records;
    if (!o.sensor.isEmpty())
        throw CliError(QStringLiteral("report: --line and --sensor exclude each other"));
    if (o.pdf.isEmpty() == o.html.isEmpty())
        throw CliError(QStringLiteral("report needs one of --pdf FILE and --html FILE"));
    // The end is not part of the period, so equal moments would leave it empty. The same date for
    // both passes, because --until then means the next midnight.
    if (o.sinceMs && o.untilMs && *o.untilMs <= *o.sinceMs)
        throw CliError(QStringLiteral("report: --until must come after --since"));
    // Asked for HTML too, unlike in run(), as both formats carry the charts.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw CliError(QStringLiteral("report: the line report needs a GUI application for its charts"));
    const RecordsUrl url = RecordsUrl::configured();
    if (!url.isValid())
        throw CliError(url.error);
    LineFigures figures;
    try {
        // The connection lives only in this block, so it is gone before the report is drawn.
        RecordConnection connection(url, RecordConnection::Mode::ReadOnly);
        connection.open();
        StatisticsQuery query(connection);
        // The filter is built by the stats command's own function, so both commands select records
        // alike.
        figures = LineFigures::read(query, StatsCommand::filterOf(o));
    } catch (const RecordsError &e) {
        throw CliError(e.message());
    }
    if (figures.records() == 0)
        throw CliError(QStringLiteral("no records of the period in %1").arg(url.displayText()));

    LineReport report(figures);
    report.setOrigin(QDateTime::currentDateTimeUtc(), QCoreApplication::applicationVersion(), url.displayText());
    const QString file = o.pdf.isEmpty() ? o.html : o.pdf;
    const QString problem =
        o.pdf.isEmpty() ? LineReportWriter::writeHtml(report, file) : LineReportWriter::writePdf(report, file);
    if (!problem.isEmpty())
        throw CliError(problem);
    // Counts the records behind the figures, not the measurements in them.
    const qint64 n = figures.records();
    m_out << QStringLiteral("Wrote the line report (%1) in %2.\n")
                 .arg(NumberFormat::counted(n, u"record", u"records"), file);
    return 0;
}
