// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordSummary.h"

#include "ActionRecord.h"

namespace {

// Empty when the record has no such detail, which the callers treat like an empty value.
QString detail(const ActionRecord &record, const char *key)
{
    return record.details.value(QLatin1String(key));
}

// Takes the first measurement of that name, with up to 10 significant digits, so
// 0.30000000000000004 reads 0.3. Trimming removes the space left by an empty unit. An empty result
// means it was not measured.
QString measured(const ActionRecord &record, const QString &name)
{
    for (const Measurement &m : record.measurements) {
        if (m.name == name)
            return QStringLiteral("%1 %2").arg(QString::number(m.value, 'g', 10), m.unit).trimmed();
    }
    return QString();
}

// Works on a copy, because replace changes the string it is called on.
QString commaJoined(const QString &lines)
{
    return QString(lines).replace(u'\n', QStringLiteral(", "));
}

QString rereadNote(const ActionRecord &record)
{
    // Only the exact text "no" adds the note; a record without this detail gets none.
    return detail(record, "RereadMatched") == u"no" ? QStringLiteral("; the re-read differs") : QString();
}

QString pointsText(const ActionRecord &record)
{
    QStringList points;
    for (const char *key : {"CapturedMin", "CapturedMax", "CapturedHighSwitch", "CapturedLowSwitch"}) {
        // mid(8) cuts off "Captured", so CapturedHighSwitch with the value 12 reads "HighSwitch
        // 12". Points without a value are left out.
        if (const QString value = detail(record, key); !value.isEmpty())
            points << QStringLiteral("%1 %2").arg(QLatin1String(key).mid(8), value);
    }
    return points.isEmpty() ? QStringLiteral("no points") : points.join(QStringLiteral(", "));
}

} // namespace

QString RecordSummary::text(const ActionRecord &record)
{
    using Kind = ActionRecord::Kind;
    // There is no default case, so that a compiler can warn when a new kind has no line here.
    // Other ends in the empty text below.
    switch (record.kind) {
    case Kind::Identification:
        return QStringLiteral("%1, %2 coils").arg(detail(record, "Model"), detail(record, "Coils"));
    case Kind::ConfigurationWrite:
        // Giving arg all the values at once fills the places in one pass, so a "%2" inside a value
        // stays as it is.
        return QStringLiteral("%1: %2 -> %3").arg(detail(record, "Parameter"), detail(record, "Before"),
                                                  detail(record, "After"))
               + rereadNote(record);
    case Kind::Restore:
        return QStringLiteral("restored %1").arg(detail(record, "RestoreText")) + rereadNote(record);
    case Kind::LoadConfiguration: {
        const QString differences = detail(record, "Differences");
        // The differences stand one to a line with none after the last, so "a\nb" has one line
        // break and counts as 2; an empty text would wrongly count as 1 and is caught first.
        const qsizetype count = differences.isEmpty() ? 0 : differences.count(u'\n') + 1;
        return QStringLiteral("%1, %2 %3").arg(detail(record, "File")).arg(count).arg(
                   count == 1 ? QStringLiteral("difference") : QStringLiteral("differences"))
               + rereadNote(record);
    }
    case Kind::AutoSetupProgramming:
        return pointsText(record);
    case Kind::ProductionCalibration: {
        QStringList parts;
        // Each figure appears only if it was measured; with neither, the line says so.
        if (const QString factor = measured(record, QStringLiteral("Cal factor")); !factor.isEmpty())
            parts << QStringLiteral("factor ") + factor;
        if (const QString error = measured(record, QStringLiteral("Average error")); !error.isEmpty())
            parts << QStringLiteral("average error ") + error;
        return parts.isEmpty() ? QStringLiteral("no average") : parts.join(QStringLiteral(", "));
    }
    case Kind::EnvironmentalTest: {
        QStringList parts;
        if (const QString noise = measured(record, QStringLiteral("RMS noise")); !noise.isEmpty())
            parts << QStringLiteral("noise ") + noise;
        if (const QString temperature = measured(record, QStringLiteral("Temperature")); !temperature.isEmpty())
            parts << temperature;
        // Added even when noise and temperature are missing, so this line is never empty.
        parts << QStringLiteral("faults: ") + commaJoined(detail(record, "Faults"));
        return parts.join(QStringLiteral(", "));
    }
    case Kind::ConfigurationSaved:
        return detail(record, "File");
    case Kind::Other:
        break;
    }
    return QString();
}
