// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordsCommand.h"

#include "CliError.h"
#include "CliOptions.h"
#include "LocalRecordFile.h"
#include "RecordConnection.h"
#include "RecordImport.h"
#include "RecordJson.h"
#include "RecordQuery.h"
#include "RecordSummary.h"
#include "RecordStore.h"
#include "RecordsError.h"
#include "SafeText.h"
#include "TextColumns.h"

#include <QTextStream>

namespace {

// Lists the stored records that match a filter, or loads a file of records into the store. run()
// turns to the import first; otherwise it finds the configured store, reads the matches and hands
// them to one of three formatters, which only build text. The table folds line breaks inside its
// fields so that a record stays on one row, while CSV quotes the fields that still hold them. A
// RecordsError from reading or writing is passed on as a CliError with the same message.
QString csvField(QString text)
{
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

// The line feed is replaced first, so "a\r\nb" becomes "a , b".
QString oneLine(const QString &text)
{
    return QString(text).replace(u'\n', QStringLiteral(", ")).replace(u'\r', u' ');
}

// A value 0.5 in mm named gap, with limits 0 and 1 that held, gives "gap=0.5 mm [0..1 held]".
QString measurementText(const Measurement &m)
{
    QString text = QStringLiteral("%1=%2").arg(m.name, QString::number(m.value, 'g', 10));
    if (!m.unit.isEmpty())
        text += u' ' + m.unit;
    // held is optional: unset, there is no bracket at all. A missing limit leaves its side empty,
    // as in "[..5 held]".
    if (m.held)
        text += QStringLiteral(" [%1..%2 %3]")
                    .arg(m.lower ? QString::number(*m.lower) : QString(), m.upper ? QString::number(*m.upper) : QString(),
                         *m.held ? QStringLiteral("held") : QStringLiteral("outside"));
    return text;
}

} // namespace

RecordsCommand::RecordsCommand(const CliOptions &options, QTextStream &out)
    : m_options(options)
    , m_out(out)
{
}

int RecordsCommand::run()
{
    const RecordsOptions &o = m_options.records;
    // The filter and format options below have no part in an import.
    if (!o.importFile.isEmpty())
        return importFile();
    if (m_options.json && o.csv)
        throw CliError(QStringLiteral("records: --json and --csv exclude each other"));
    const RecordsUrl url = RecordsUrl::configured();
    if (!url.isValid())
        throw CliError(url.error);
    // The period has no end here, as --until is not among the options of this command.
    RecordFilter filter;
    filter.sensorId = o.sensor;
    filter.station = o.station;
    filter.sinceMs = o.sinceMs;
    filter.kind = o.kind;
    QList<ActionRecord> records;
    try {
        records = RecordQuery::read(url, filter);
    } catch (const RecordsError &e) {
        throw CliError(e.message());
    }
    // Both formats at once were refused above, so the order of these tests does not matter.
    if (m_options.json)
        m_out << json(records);
    else if (o.csv)
        m_out << csv(records);
    else
        m_out << SafeText::escapedLines(table(records)); // records kept before their fields were made safe
    return 0;
}

int RecordsCommand::importFile()
{
    const RecordsUrl url = RecordsUrl::configured();
    if (!url.isValid())
        throw CliError(url.error);
    try {
        // The whole file is read and checked before anything is written.
        const QList<ActionRecord> records = RecordImport::readFile(m_options.records.importFile);
        RecordImport::Result result;
        // A server connection is opened here, while LocalRecordFile::open hands back one ready to
        // write to.
        if (url.isServer()) {
            RecordConnection server(url);
            server.open();
            result = RecordImport::write(server, records);
        } else {
            const LocalRecordFile::Opened local = LocalRecordFile::open(url.path);
            // Told before the write, so the message appears even when the write then fails.
            if (!local.keptAside.isEmpty())
                RecordStore::tellConsole(local.keptAside);
            result = RecordImport::write(*local.connection, records);
        }
        // Reached only when the write did not throw, so no summary is printed for a failed import.
        m_out << RecordImport::summary(result, url.displayText()) << '\n';
    } catch (const RecordsError &e) {
        throw CliError(e.message());
    }
    return 0;
}

QString RecordsCommand::table(const QList<ActionRecord> &records)
{
    // The headings are the first row, so they count for the column widths and remain when no
    // record matched.
    QList<QStringList> rows{{QStringLiteral("Time (UTC)"), QStringLiteral("Sensor"), QStringLiteral("Action"),
                             QStringLiteral("Outcome"), QStringLiteral("Station"), QStringLiteral("Operator"),
                             QStringLiteral("Summary")}};
    for (const ActionRecord &r : records) {
        QString summary = oneLine(RecordSummary::text(r));
        // The separator appears only between two texts: an empty summary leaves the reason alone,
        // without a leading "; ".
        if (!r.reason.isEmpty())
            summary += (summary.isEmpty() ? QString() : QStringLiteral("; ")) + oneLine(r.reason);
        rows.append({r.time().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), oneLine(r.sensor.SensorId),
                     r.kindTitle(), ActionRecord::outcomeName(r.outcome), oneLine(r.station), oneLine(r.operatorName),
                     summary});
    }
    return TextColumns::text(rows);
}

QString RecordsCommand::csv(const QList<ActionRecord> &records)
{
    // These 15 names must stay in step with the order of the fields list below; nothing checks
    // that they match.
    QString text = QStringLiteral("id,time,station,operator,application_version,sensor_id,type_code,firmware,version,"
                                  "type_name,kind,outcome,reason,details,measurements\n");
    for (const ActionRecord &r : records) {
        // All details share one field as "key=value; key=value", with line breaks in the values
        // folded.
        QStringList details;
        for (auto it = r.details.cbegin(); it != r.details.cend(); ++it)
            details << QStringLiteral("%1=%2").arg(it.key(), oneLine(it.value()));
        QStringList measurements;
        for (const Measurement &m : r.measurements)
            measurements << measurementText(m);
        const QStringList fields{r.id.toString(QUuid::WithoutBraces),
                                 r.timeText(),
                                 r.station,
                                 r.operatorName,
                                 r.applicationVersion,
                                 r.sensor.SensorId,
                                 r.sensor.TypeCode,
                                 r.sensor.Firmware,
                                 r.sensor.Version,
                                 r.sensor.TypeName,
                                 ActionRecord::kindName(r.kind),
                                 ActionRecord::outcomeName(r.outcome),
                                 r.reason,
                                 details.join(QStringLiteral("; ")),
                                 measurements.join(QStringLiteral("; "))};
        // Quoting comes after the joining, so a comma in one detail puts quotes around the whole
        // details field.
        QStringList quoted;
        for (const QString &field : fields)
            quoted << csvField(field);
        text += quoted.join(u',') + u'\n';
    }
    return text;
}

QString RecordsCommand::json(const QList<ActionRecord> &records)
{
    // The help text names this form as the one that records import loads.
    return QString::fromUtf8(RecordJson::document(records));
}
