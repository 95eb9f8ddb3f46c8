// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatsCommand.h"

#include "CliError.h"
#include "CliOptions.h"
#include "RecordConnection.h"
#include "RecordsError.h"
#include "StatisticsQuery.h"
#include "TextColumns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace {

// Asks the configured record database for the statistics of the matching records and prints them
// in one of three forms. run() refuses contradicting options first, then opens a read-only
// connection, has StatisticsQuery produce the list of kinds and hands it to table(), json() or
// csv(). The three formatters are static and work from that list alone, without options or
// connection. They differ in how they show a figure that does not exist: a dash in the table, null
// in JSON, an empty field in CSV.
QJsonValue jsonNumber(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Quotes a field only when a comma, a quote or a line break in it would upset the row; quotes
// inside are doubled, so a"b becomes "a""b". The text is taken by value because replace() changes
// it in place.
QString csvField(QString text)
{
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

/// Figures in CSV keep every digit, for spreadsheets.
QString exact(const std::optional<double> &value)
{
    // Seventeen significant digits bring a double back unchanged when it is read again, at the
    // price of figures such as 0.10000000000000001 for 0.1.
    return value ? QString::number(*value, 'g', 17) : QString();
}

} // namespace

StatsCommand::StatsCommand(const CliOptions &options, QTextStream &out)
    : m_options(options)
    , m_out(out)
{
}

StatisticsFilter StatsCommand::filterOf(const RecordsOptions &o)
{
    StatisticsFilter filter;
    filter.sensorId = o.sensor;
    filter.station = o.station;
    filter.sinceMs = o.sinceMs;
    filter.untilMs = o.untilMs;
    // The option holds an enumerator but the filter takes its name; without the option the field
    // keeps its default.
    if (o.kind)
        filter.kind = ActionRecord::kindName(*o.kind);
    return filter;
}

int StatsCommand::run()
{
    const RecordsOptions &o = m_options.records;
    if (m_options.json && o.csv)
        throw CliError(QStringLiteral("stats: --json and --csv exclude each other"));
    // Equal bounds are refused as well, and a single bound passes unchecked. Both option checks
    // come before the connection, so a contradiction is reported without touching the database.
    if (o.sinceMs && o.untilMs && *o.untilMs <= *o.sinceMs)
        throw CliError(QStringLiteral("stats: --until must come after --since"));
    const RecordsUrl url = RecordsUrl::configured();
    if (!url.isValid())
        throw CliError(url.error);
    // Declared outside the try block because the list must outlive the connection, which is gone
    // before anything is printed.
    QList<KindStatistics> kinds;
    try {
        RecordConnection connection(url, RecordConnection::Mode::ReadOnly);
        connection.open();
        kinds = StatisticsQuery(connection).kinds(filterOf(o));
    } catch (const RecordsError &e) {
        // Callers are promised a CliError, so a failure of the records layer is translated here.
        throw CliError(e.message());
    }
    if (m_options.json)
        m_out << QString::fromUtf8(QJsonDocument(json(kinds)).toJson());
    else if (o.csv)
        m_out << csv(kinds);
    else
        m_out << table(kinds);
    return 0;
}

QString StatsCommand::number(double value)
{
    // The 'g' format turns to an exponent when six digits do not reach the units: 1234567 becomes
    // 1.23457e+06.
    return QString::number(value, 'g', 6);
}

QString StatsCommand::number(const std::optional<double> &value)
{
    return value ? number(*value) : QStringLiteral("-");
}

QString StatsCommand::percent(const std::optional<double> &fraction)
{
    // The argument is a fraction: 0.925 is shown as 92.5 %.
    return fraction ? QString::number(*fraction * 100.0, 'f', 1) + QStringLiteral(" %") : QStringLiteral("-");
}

QString StatsCommand::table(const QList<KindStatistics> &kinds)
{
    if (kinds.isEmpty())
        return QStringLiteral("No records.\n");
    QString text;
    for (const KindStatistics &k : kinds) {
        // The text is empty only before the first kind, so blank lines stand between kinds and not
        // at the top.
        if (!text.isEmpty())
            text += u'\n';
        text += QStringLiteral("%1 (%2): %3 records, %4 pass, %5 fail, %6 aborted, %7 done, yield %8\n")
                    .arg(k.title(), k.kind)
                    .arg(k.records)
                    .arg(k.pass)
                    .arg(k.fail)
                    .arg(k.aborted)
                    .arg(k.done)
                    .arg(percent(k.yield()));
        if (k.measurements.isEmpty())
            continue;
        // The headings are the first row of the list, so they count towards the column widths.
        QList<QStringList> rows{{QStringLiteral("Measurement"), QStringLiteral("Unit"), QStringLiteral("n"),
                                 QStringLiteral("Mean"), QStringLiteral("Std dev"), QStringLiteral("Min"),
                                 QStringLiteral("Max"), QStringLiteral("Lower"), QStringLiteral("Upper"),
                                 QStringLiteral("Cpk")}};
        for (const MeasurementStatistics &m : k.measurements) {
            rows.append({m.key.name, m.key.unit.isEmpty() ? QStringLiteral("-") : m.key.unit, QString::number(m.n),
                         number(m.mean), number(m.stddev), number(m.min), number(m.max), number(m.lower),
                         number(m.upper), number(m.cpk())});
        }
        // The rows hold one kind's measurements, so columns line up within a kind but not from one
        // kind to the next.
        text += TextColumns::text(rows, QStringLiteral("  "));
    }
    return text;
}

QJsonObject StatsCommand::json(const QList<KindStatistics> &kinds)
{
    QJsonArray array;
    for (const KindStatistics &k : kinds) {
        QJsonArray measurements;
        for (const MeasurementStatistics &m : k.measurements) {
            // QJsonObject keeps its keys sorted, so the output does not follow the order written
            // here. An empty unit stays an empty string, without the table's dash.
            measurements.append(QJsonObject{{QStringLiteral("name"), m.key.name},
                                            {QStringLiteral("unit"), m.key.unit},
                                            {QStringLiteral("n"), m.n},
                                            {QStringLiteral("mean"), m.mean},
                                            {QStringLiteral("stddev"), jsonNumber(m.stddev)},
                                            {QStringLiteral("min"), m.min},
                                            {QStringLiteral("max"), m.max},
                                            {QStringLiteral("lower"), jsonNumber(m.lower)},
                                            {QStringLiteral("upper"), jsonNumber(m.upper)},
                                            {QStringLiteral("cpk"), jsonNumber(m.cpk())}});
        }
        array.append(QJsonObject{{QStringLiteral("kind"), k.kind},
                                 {QStringLiteral("records"), k.records},
                                 {QStringLiteral("pass"), k.pass},
                                 {QStringLiteral("fail"), k.fail},
                                 {QStringLiteral("aborted"), k.aborted},
                                 {QStringLiteral("done"), k.done},
                                 {QStringLiteral("yield"), jsonNumber(k.yield())},
                                 {QStringLiteral("measurements"), measurements}});
    }
    return QJsonObject{{QStringLiteral("kinds"), array}};
}

QString StatsCommand::csv(const QList<KindStatistics> &kinds)
{
    // Seven columns for the kind, then ten for the measurement; the lists joined below must keep
    // this order and number.
    QString text = QStringLiteral("kind,records,pass,fail,aborted,done,yield,measurement,unit,n,mean,stddev,min,max,"
                                  "lower,upper,cpk\n");
    for (const KindStatistics &k : kinds) {
        // The yield stays a fraction here, 0.925 where the table says 92.5 %.
        const QStringList kind{csvField(k.kind),         QString::number(k.records), QString::number(k.pass),
                               QString::number(k.fail),  QString::number(k.aborted), QString::number(k.done),
                               exact(k.yield())};
        // Ten empty strings after the kind's seven fields make the row as wide as the header. The
        // loop below then has nothing to add.
        if (k.measurements.isEmpty())
            text += (kind + QStringList(10, QString())).join(u',') + u'\n';
        for (const MeasurementStatistics &m : k.measurements) {
            const QStringList figures{csvField(m.key.name), csvField(m.key.unit), QString::number(m.n),
                                      exact(m.mean),        exact(m.stddev),      exact(m.min),
                                      exact(m.max),         exact(m.lower),       exact(m.upper),
                                      exact(m.cpk())};
            text += (kind + figures).join(u',') + u'\n';
        }
    }
    return text;
}
