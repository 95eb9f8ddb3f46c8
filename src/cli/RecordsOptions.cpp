// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordsOptions.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Turns the option words of the records, report and stats commands into checked values, and
// supplies their help texts. apply() stores one option in the struct or returns why its value is
// refused, an empty text meaning that it was taken. Dates go through parseSince(), on which
// parseUntil() builds, and end up as milliseconds in UTC. The lists per command say which options
// each one takes; apply() itself does not consult them. The kind names in messages and help come
// from ActionRecord, so they follow its recorded kinds.
QStringList kindNames()
{
    QStringList names;
    for (const ActionRecord::Kind kind : ActionRecord::RecordedKinds)
        names << ActionRecord::kindName(kind);
    return names;
}

/// The names in indented lines of at most 80 characters.
QString wrapped(const QStringList &names)
{
    QStringList lines{QStringLiteral("  ")};
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The comma belongs to the word, so it is counted in the width and never starts a line.
        const QString word = names[i] + (i + 1 < names.size() ? QStringLiteral(",") : QString());
        // The 1 is the space before the word. On a line of 70 characters a word of 9 still fits,
        // making 80; one of 10 starts a new line.
        if (lines.last().size() + word.size() + 1 > 80)
            lines << QStringLiteral("  ");
        // A size above 2 means that a word already follows the indentation, so a space is needed.
        lines.last() += (lines.last().size() > 2 ? QStringLiteral(" ") : QString()) + word;
    }
    return lines.join(u'\n');
}

} // namespace

bool RecordsOptions::isOption(const QString &option)
{
    // --csv and --line are the flags without a value. --json is not known here, because its flag
    // is kept in CliOptions.
    return takesValue(option) || option == u"--csv" || option == u"--line";
}

bool RecordsOptions::takesValue(const QString &option)
{
    // Each option named here needs its branch in apply(); without one its value would be accepted
    // and silently dropped.
    return option == u"--sensor" || option == u"--station" || option == u"--since" || option == u"--until"
           || option == u"--kind" || option == u"--pdf" || option == u"--html";
}

// An option given twice keeps its last value. The flags ignore value; dates and kinds are tried
// before the general test for an empty value, so an empty one gets their more exact message.
QString RecordsOptions::apply(const QString &option, const QString &value)
{
    if (option == u"--csv") {
        csv = true;
    } else if (option == u"--line") {
        line = true;
    } else if (option == u"--until") {
        untilMs = parseUntil(value);
        // A refused date leaves the field unset, even if an earlier --until had filled it.
        if (!untilMs)
            return QStringLiteral("--until: '%1' is not a date (2025-03-09) or a date and time (2025-03-09T14:00Z)")
                .arg(value);
    } else if (option == u"--since") {
        sinceMs = parseSince(value);
        if (!sinceMs)
            return QStringLiteral("--since: '%1' is not a date (2025-03-04) or a date and time (2025-03-04T10:15Z)")
                .arg(value);
    } else if (option == u"--kind") {
        kind = ActionRecord::kindFromName(value);
        if (!kind)
            return QStringLiteral("--kind: '%1' is none of %2").arg(value, kindNames().join(QStringLiteral(", ")));
    } else if (value.isEmpty()) {
        // The texts below count as not given when empty, so an empty value has to be refused here
        // to be noticed.
        return QStringLiteral("%1 needs a value").arg(option);
    } else if (option == u"--sensor") {
        sensor = value;
    } else if (option == u"--station") {
        station = value;
    } else if (option == u"--pdf") {
        pdf = value;
    } else if (option == u"--html") {
        html = value;
    }
    return QString();
}

// Leaves positional untouched unless its first word is import. From "import a.json" it takes both
// words and sets importFile to a.json; further words stay in positional for the caller.
QString RecordsOptions::takeImport(QStringList &positional, const QStringList &given)
{
    if (positional.isEmpty() || positional.first() != QLatin1String(ImportWord))
        return QString();
    positional.removeFirst();
    // Only the first of the options given is named in the message.
    if (!given.isEmpty())
        return QStringLiteral("records import takes no %1 option").arg(given.first());
    if (positional.isEmpty())
        return QStringLiteral("records import needs a FILE");
    importFile = positional.takeFirst();
    return QString();
}

QStringList RecordsOptions::recordsOptions()
{
    // --json is listed although apply() does not handle it.
    return {QStringLiteral("--sensor"), QStringLiteral("--station"), QStringLiteral("--since"),
            QStringLiteral("--kind"),   QStringLiteral("--json"),    QStringLiteral("--csv")};
}

QStringList RecordsOptions::reportOptions()
{
    // Holds the options of both report forms; which of them go together is checked by
    // ReportCommand when it runs.
    return {QStringLiteral("--sensor"), QStringLiteral("--pdf"),   QStringLiteral("--html"), QStringLiteral("--line"),
            QStringLiteral("--station"), QStringLiteral("--since"), QStringLiteral("--until")};
}

QStringList RecordsOptions::statsOptions()
{
    return recordsOptions() << QStringLiteral("--until");
}

std::optional<qint64> RecordsOptions::parseUntil(const QString &text)
{
    const std::optional<qint64> start = parseSince(text);
    // parseSince() has accepted the text, so a T can only be the mark between date and time. A
    // moment is itself the end, and a refused text stays refused.
    if (!start || text.contains(u'T'))
        return start;
    // Adds 24 hours in milliseconds, which is exactly one day because UTC has no clock changes:
    // 2025-03-09 gives 2025-03-10T00:00Z.
    return *start + 86'400'000;
}

std::optional<qint64> RecordsOptions::parseSince(const QString &text)
{
    // The patterns fix the shape, so looser forms that Qt might read are refused; whether the day
    // or time exists is left to Qt. Both are static, so they are built once.
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dateTime(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?(Z|[+-]\\d{2}:\\d{2})?$"));
    if (dateOnly.match(text).hasMatch()) {
        // 2025-02-30 passes the pattern but is no valid date.
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        // 2025-03-04 gives 1741046400000.
        return QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    }
    const QRegularExpressionMatch match = dateTime.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Group 3 is the offset; groups 1 and 2 are the seconds and their fraction. A group that took
    // no part has length 0.
    const bool hasZone = match.capturedLength(3) > 0;
    // Qt reads a time without an offset as local time, so Z is added; otherwise the same command
    // would select other records in another time zone.
    QDateTime time = QDateTime::fromString(hasZone ? text : text + u'Z', Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // The offset is taken into account: 10:15+01:00 is the moment 09:15Z.
    return time.toMSecsSinceEpoch();
}

QString RecordsOptions::recordsHelp()
{
    // The %1 stands at the start of a line because wrapped() brings its own indentation. Another %
    // followed by a digit would be a place marker to arg() as well.
    return QStringLiteral(
               "Usage: verrolink-cli records [--sensor ID] [--station NAME] [--since DATE] [--kind KIND]\n"
               "                             [--json | --csv]\n"
               "       verrolink-cli records import FILE\n\n"
               "Lists the production records: every identification, write, restore, loaded\n"
               "configuration, Auto Setup programming, calibration, environmental test and\n"
               "saved configuration, in time order, as a table (times in UTC). --json prints\n"
               "an array of objects with every field, the details and the measurements;\n"
               "--csv one row a record. DATE is 2025-03-04 (the start of that day, UTC) or\n"
               "2025-03-04T10:15[:30][Z|+01:00] (UTC when no offset is given). KIND is one of\n"
               "%1.\n\n"
               "The outcome is pass or fail where limits or a re-read were checked, done\n"
               "where an action ended well with nothing to check, aborted when it was cut off.\n\n"
               "records import FILE loads a file of records in the --json form (the application\n"
               "saves one at exit when the records could not be kept) into the records; a\n"
               "record already there, by its id, is left as it is. A malformed file is refused\n"
               "whole.\n\n"
               "The records are read from VERROLINK_RECORDS, else the setting Records/Url,\n"
               "else the station's own file (sqlite:PATH or postgresql://USER@HOST:PORT/DB).\n")
        .arg(wrapped(kindNames()));
}

QString RecordsOptions::reportHelp()
{
    // The usage forms follow the checks in ReportCommand::run() and runLine(), so a change to
    // either belongs in both places.
    return QStringLiteral(
        "Usage: verrolink-cli report --sensor ID (--pdf FILE | --html FILE)\n"
        "       verrolink-cli report --line [--station NAME] [--since DATE] [--until DATE]\n"
        "                            (--pdf FILE | --html FILE)\n\n"
        "Writes the traceability report of one sensor: its identity, the final\n"
        "configuration recorded, every action in time order with station, operator\n"
        "and outcome, and each production calibration's samples and limits.\n\n"
        "With --line, the line report of a period instead: the figures of the stats\n"
        "command, a histogram and an individuals control chart of each measurement\n"
        "with limits (of every measurement of a kind that has none), and the yield\n"
        "of each kind per day and station. The HTML file is one file with its charts\n"
        "inside. DATE as for the stats command.\n\n"
        "The PDF is laid out without a display (Qt's offscreen platform). The records\n"
        "are read as for the records command; a report without records is an error.\n");
}

QString RecordsOptions::statsHelp()
{
    // The week in the example follows from parseUntil(): --until 2025-03-09 ends at
    // 2025-03-10T00:00Z, which makes seven whole days from 2025-03-03.
    return QStringLiteral(
        "Usage: verrolink-cli stats [--sensor ID] [--station NAME] [--since DATE] [--until DATE]\n"
        "                           [--kind KIND] [--json | --csv]\n\n"
        "The production statistics of the records that match, added up by the\n"
        "database: for each kind of action its records, how many passed, failed,\n"
        "were aborted or were done (actions that judge nothing), and the yield\n"
        "(passed of all records; none when no record was judged); for each of its\n"
        "measurements the unit, the number of values, their mean, sample standard\n"
        "deviation, minimum and maximum, the limits the records carry (the tightest\n"
        "when they changed) and Cpk = min(upper - mean, mean - lower) / 3s where\n"
        "both limits exist and s > 0.\n\n"
        "--since DATE takes the records from then on, --until DATE those before: a\n"
        "date alone (2025-03-09) is a whole day, UTC, so --since 2025-03-03 --until\n"
        "2025-03-09 is that week; a date and time (2025-03-09T14:00[:30][Z|+01:00],\n"
        "UTC when no offset is given) is the first moment left out. KIND is one of\n"
        "%1.\n\n"
        "--json prints {\"kinds\": [{\"kind\", \"records\", \"pass\", \"fail\", \"aborted\",\n"
        "\"done\", \"yield\", \"measurements\": [{\"name\", \"unit\", \"n\", \"mean\", \"stddev\",\n"
        "\"min\", \"max\", \"lower\", \"upper\", \"cpk\"}]}]} (null where a figure does not\n"
        "exist); --csv one row a measurement. The records are read as for the\n"
        "records command.\n")
        .arg(wrapped(kindNames()));
}
