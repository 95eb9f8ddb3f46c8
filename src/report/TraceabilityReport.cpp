// SPDX-License-Identifier: GPL-3.0-or-later
#include "TraceabilityReport.h"

#include "RecordFactory.h"

#include <algorithm>

namespace {

// Builds the HTML history of one sensor from its records. The constructor sorts them by time, and
// the rest leans on that order: identity() lets later values win, finalConfiguration() searches
// from the end, and the heading takes its period from the first and last record. html() joins four
// sections; a calibration appears in two of them, as a row among the actions and with its samples
// and limits in a section of its own. The helpers at the top return markup, so recorded text is
// escaped before it is placed in a table.
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

/// Several lines of a value kept apart in the table.
QString lines(const QString &text)
{
    // Escapes before replacing; the other way round the inserted break tags would be escaped too
    // and show as text.
    return esc(text).replace(u'\n', QStringLiteral("<br>"));
}

QString timeText(const ActionRecord &record)
{
    return record.time().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
}

/// The time on two lines, to leave the table's width to the details.
QString timeCell(const ActionRecord &record)
{
    return record.time().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("<br>")
           + record.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" UTC");
}

// Ten significant digits: enough to show 1234567.891 in full, while the sum of 0.1 and 0.2 still
// prints as 0.3.
QString number(double value)
{
    return QString::number(value, 'g', 10);
}

/// Green for what was checked and held, red for a failure, amber for an
/// action cut off, and the text's own dark grey for one done with nothing
/// to check: a done must not read as a pass.
const char *verdictColour(ActionRecord::Outcome outcome)
{
    // There is no default label: Done, and a value outside the listed ones, reach the return at
    // the end.
    switch (outcome) {
    case ActionRecord::Outcome::Pass:
        return "#1a7f37";
    case ActionRecord::Outcome::Fail:
        return "#c62828";
    case ActionRecord::Outcome::Aborted:
        return "#b26a00";
    case ActionRecord::Outcome::Done:
        break;
    }
    return "#37474f";
}

QString verdictHtml(const ActionRecord &record)
{
    return QStringLiteral("<span style=\"color:%1; font-weight:bold\">%2</span>")
        .arg(QLatin1String(verdictColour(record.outcome)), ActionRecord::outcomeName(record.outcome).toUpper());
}

QString outcomeHtml(const ActionRecord &record)
{
    QString html = verdictHtml(record);
    if (!record.reason.isEmpty())
        html += QStringLiteral("<br>") + lines(record.reason);
    return html;
}

// A one-sided limit leaves its other side blank: a lower limit of 1.5 alone reads "1.5 .. ". With
// neither, the result is a dash entity, so callers must not escape it.
QString limitsText(const Measurement &m)
{
    if (!m.lower && !m.upper)
        return QStringLiteral("&ndash;");
    return QStringLiteral("%1 .. %2").arg(m.lower ? number(*m.lower) : QString(), m.upper ? number(*m.upper) : QString());
}

// held has three states: empty means there is no verdict, which shows as a dash and not as a
// failure.
QString heldText(const Measurement &m)
{
    if (!m.held)
        return QStringLiteral("&ndash;");
    return *m.held ? QStringLiteral("within") : QStringLiteral("<span style=\"color:#c62828\">OUTSIDE</span>");
}

QString row(const QStringList &cells, const char *tag = "td")
{
    QString html = QStringLiteral("<tr>");
    for (const QString &cell : cells)
        html += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), cell);
    return html + QStringLiteral("</tr>");
}

/// A header row whose cells take the given percentages of the width.
QString headerRow(const QList<std::pair<const char *, int>> &cells)
{
    QString html = QStringLiteral("<tr>");
    // The second percent sign of the width is literal: 14 gives a width of 14%. Titles go in
    // unescaped, which suits the fixed texts passed here.
    for (const auto &[title, percent] : cells)
        html += QStringLiteral("<th width=\"%1%\" align=\"left\">%2</th>").arg(percent).arg(QLatin1String(title));
    return html + QStringLiteral("</tr>");
}

QString tableStart(int percent)
{
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"%1%\">").arg(percent);
}

} // namespace

TraceabilityReport::TraceabilityReport(QString sensorId, QList<ActionRecord> records)
    : m_sensorId(std::move(sensorId))
    , m_records(std::move(records))
    , m_generatedAt(QDateTime::currentDateTimeUtc())
{
    // Stable, so records of the same millisecond keep the order they were given in. That order
    // decides which of them identity() and finalConfiguration() take as the later one.
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const ActionRecord &a, const ActionRecord &b) { return a.timeMs < b.timeMs; });
}

void TraceabilityReport::setOrigin(const QDateTime &generatedAt, const QString &applicationVersion,
                                   const QString &source)
{
    m_generatedAt = generatedAt;
    m_applicationVersion = applicationVersion;
    m_source = source;
}

RecordedSensor TraceabilityReport::identity() const
{
    RecordedSensor identity;
    identity.SensorId = m_sensorId;
    // A later identification may have carried only some fields (the short
    // reply); each field is the last one recorded.
    for (const ActionRecord &record : m_records) {
        const RecordedSensor &s = record.sensor;
        for (auto [field, value] : {std::pair{&identity.TypeCode, &s.TypeCode}, std::pair{&identity.Firmware, &s.Firmware},
                                    std::pair{&identity.Version, &s.Version}, std::pair{&identity.TypeName, &s.TypeName}}) {
            // An empty field leaves the earlier value alone: firmware 1.2 with type A, followed by
            // firmware 1.3 with no type, ends as firmware 1.3 with type A.
            if (!value->isEmpty())
                *field = *value;
        }
    }
    return identity;
}

// Points into m_records, so the result lasts only as long as this report and its list; null when
// no record carries a configuration text.
const ActionRecord *TraceabilityReport::finalConfiguration() const
{
    // Backwards through the time order, so the first hit is the latest configuration; later
    // records without one are passed over.
    for (auto it = m_records.crbegin(); it != m_records.crend(); ++it) {
        if (!it->details.value(QLatin1String(ActionRecord::ConfigTextKey)).isEmpty())
            return &*it;
    }
    return nullptr;
}

QString TraceabilityReport::title() const
{
    return QStringLiteral("Traceability report of sensor %1").arg(m_sensorId);
}

QString TraceabilityReport::html() const
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>").arg(esc(title()));
    html += QStringLiteral("<h1>%1</h1>").arg(esc(title()));
    html += QStringLiteral("<p>Made %1 by VerroLink %2 from %3. %4 actions recorded")
                .arg(m_generatedAt.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC"),
                     esc(m_applicationVersion), esc(m_source))
                .arg(m_records.size());
    // Guarded because constFirst() and constLast() need a list that is not empty.
    if (!m_records.isEmpty())
        html += QStringLiteral(", from %1 to %2").arg(timeText(m_records.constFirst()), timeText(m_records.constLast()));
    html += QStringLiteral(".</p>");
    html += identityHtml() + configurationHtml() + actionsHtml() + calibrationsHtml();
    return html + QStringLiteral("</body></html>");
}

QString TraceabilityReport::identityHtml() const
{
    const RecordedSensor s = identity();
    QString html = QStringLiteral("<h2>Identity</h2>") + tableStart(60);
    html += row({QStringLiteral("Sensor ID"), esc(s.SensorId)});
    html += row({QStringLiteral("Type code"), esc(s.TypeCode)});
    html += row({QStringLiteral("Type name"), esc(s.TypeName)});
    html += row({QStringLiteral("Firmware"), esc(s.Firmware)});
    html += row({QStringLiteral("Version"), esc(s.Version)});
    return html + QStringLiteral("</table>");
}

QString TraceabilityReport::configurationHtml() const
{
    QString html = QStringLiteral("<h2>Final configuration</h2>");
    const ActionRecord *last = finalConfiguration();
    if (!last)
        return html + QStringLiteral("<p>No configuration was recorded.</p>");
    // Preformatted text keeps the configuration's own line breaks, so esc() is enough and lines()
    // is not needed.
    html += QStringLiteral("<pre>%1</pre>").arg(esc(last->details.value(QLatin1String(ActionRecord::ConfigTextKey))));
    html += QStringLiteral("<p>As the sensor reported it after the %1 of %2 at station %3.</p>")
                .arg(esc(last->kindTitle().toLower()), timeText(*last), esc(last->station));
    return html;
}

QString TraceabilityReport::actionsHtml() const
{
    QString html = QStringLiteral("<h2>Actions</h2>");
    if (m_records.isEmpty())
        return html + QStringLiteral("<p>No action was recorded.</p>");
    html += tableStart(100);
    html += headerRow({{"Time", 14}, {"Action", 16}, {"Outcome", 11}, {"Station", 10}, {"Operator", 11}, {"Details", 38}});
    for (const ActionRecord &record : m_records) {
        // A calibration's samples have a table of their own below.
        const bool calibration = record.kind == ActionRecord::Kind::ProductionCalibration;
        QStringList details;
        if (!record.reason.isEmpty())
            details << QStringLiteral("<i>%1</i>").arg(lines(record.reason));
        for (auto it = record.details.cbegin(); it != record.details.cend(); ++it) {
            // Two entries are held back: the configuration text, of which the latest has a section
            // of its own, and a calibration's samples. In other actions an entry called Samples is
            // listed like the rest. Line breaks become semicolons, so an entry stays one item of
            // the cell.
            if (it.key() != QLatin1String(ActionRecord::ConfigTextKey) && !(calibration && it.key() == u"Samples"))
                details << QStringLiteral("<b>%1</b>: %2").arg(esc(it.key()), esc(it.value()).replace(u'\n', QStringLiteral("; ")));
        }
        for (const Measurement &m : record.measurements) {
            // In a calibration only measurements with a verdict are listed; in other actions one
            // without is shown as plain name, value and unit.
            if (calibration && !m.held)
                continue;
            QString text = QStringLiteral("%1 = %2 %3").arg(esc(m.name), number(m.value), esc(m.unit)).trimmed();
            if (m.held)
                text += QStringLiteral(" (%1: %2)").arg(limitsText(m), heldText(m));
            details << text;
        }
        html += row({timeCell(record), esc(record.kindTitle()), verdictHtml(record), esc(record.station),
                     esc(record.operatorName), details.join(QStringLiteral("<br>"))});
    }
    return html + QStringLiteral("</table>");
}

// Repeated calibrations of the sensor are all shown, oldest first, each with tables of its own.
QString TraceabilityReport::calibrationsHtml() const
{
    QString html = QStringLiteral("<h2>Production calibration</h2>");
    bool any = false;
    for (const ActionRecord &record : m_records) {
        if (record.kind != ActionRecord::Kind::ProductionCalibration)
            continue;
        any = true;
        html += QStringLiteral("<h3>%1 at station %2: %3</h3>")
                    .arg(timeText(record), esc(record.station), outcomeHtml(record));
        // Empty lines are dropped before counting, so "12", an empty line and "13" become samples
        // 1 and 2. A calibration without samples leaves a table with only its header.
        const QStringList samples =
            record.details.value(QStringLiteral("Samples")).split(u'\n', Qt::SkipEmptyParts);
        html += tableStart(60) + headerRow({{"Sample", 20}, {"Received", 40}, {"Error (counts)", 40}});
        for (qsizetype i = 0; i < samples.size(); ++i) {
            // The received text is shown beside the number read from it, so a sample that gives no
            // number still keeps its row and its place in the count.
            const auto value = RecordFactory::sampleValue(samples[i]);
            html += row({QString::number(i + 1), esc(samples[i]),
                         value ? QString::number(*value) : QStringLiteral("not a number")});
        }
        html += QStringLiteral("</table><p></p>") + tableStart(80);
        html += headerRow({{"Value", 30}, {"Result", 25}, {"Limits", 25}, {"Verdict", 20}});
        for (const Measurement &m : record.measurements) {
            if (m.held)
                html += row({esc(m.name), QStringLiteral("%1 %2").arg(number(m.value), esc(m.unit)).trimmed(), limitsText(m),
                             heldText(m)});
        }
        // This row and the next are written for each calibration, with dashes in place of limits
        // and verdict. A missing CalFac leaves its cell blank, while a missing command is spelled
        // out as "none".
        html += row({QStringLiteral("CalFac (scale)"), esc(record.details.value(QStringLiteral("CalFac"))),
                     QStringLiteral("&ndash;"), QStringLiteral("&ndash;")});
        const QString command = record.details.value(QStringLiteral("Command"));
        html += row({QStringLiteral("Command sent"), command.isEmpty() ? QStringLiteral("none") : esc(command),
                     QStringLiteral("&ndash;"), QStringLiteral("&ndash;")});
        html += QStringLiteral("</table>");
    }
    if (!any)
        html += QStringLiteral("<p>No production calibration was recorded.</p>");
    return html;
}
