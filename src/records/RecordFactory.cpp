// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordFactory.h"

namespace {

using Kind = ActionRecord::Kind;

// The unit is part of a MeasurementKey, so changing this text would split new values from those
// already stored.
const QString Counts = QStringLiteral("counts");

// An empty value gets no entry, so a reader of details must expect a key to be absent.
void put(ActionRecord &record, const char *key, const QString &value)
{
    if (!value.isEmpty())
        record.details.insert(QLatin1String(key), value);
}

void put(ActionRecord &record, const char *key, const QStringList &lines)
{
    // One line per item; an empty list joins to an empty string, which the overload above leaves
    // out.
    put(record, key, lines.join(u'\n'));
}

// Keeps three states apart: "yes", "no", and no entry when the answer is not known.
void put(ActionRecord &record, const char *key, std::optional<bool> flag)
{
    if (flag)
        record.details.insert(QLatin1String(key), *flag ? QStringLiteral("yes") : QStringLiteral("no"));
}

void put(ActionRecord &record, const char *key, std::optional<qint32> number)
{
    // Tests whether a number is there, not its value, so 0 is stored as "0".
    if (number)
        record.details.insert(QLatin1String(key), QString::number(*number));
}

/// The record with the outcome it keeps: an activity reports how its
/// action ended, and a pass stays a pass only where something was judged.
ActionRecord settled(ActionRecord record)
{
    // keptOutcome() sees only what the record holds at this moment, so the methods below call
    // settled() last, once details and measurements are filled in.
    record.outcome = record.keptOutcome();
    return record;
}

} // namespace

// Sets the pattern for the methods below: start the record with its kind, sensor, outcome and
// reason, add the details that have a value, then settle the outcome.
ActionRecord RecordFactory::identification(const RecordedSensor &sensor, const Identification &values,
                                           Outcome outcome, const QString &reason)
{
    ActionRecord record = ActionRecord::now(Kind::Identification, sensor, outcome, reason);
    put(record, "Reply", values.reply);
    put(record, "Coils", values.coils);
    put(record, "Model", values.model);
    return settled(std::move(record));
}

ActionRecord RecordFactory::configurationWrite(const RecordedSensor &sensor, const ConfigurationWrite &values,
                                               Outcome outcome, const QString &reason)
{
    ActionRecord record = ActionRecord::now(Kind::ConfigurationWrite, sensor, outcome, reason);
    put(record, "Parameter", values.parameter);
    put(record, "Before", values.before);
    put(record, "After", values.after);
    // Keys shared between kinds of action are constants of ActionRecord, so the same detail is
    // found under one name whichever action wrote it.
    put(record, ActionRecord::CommandsKey, values.commands);
    put(record, ActionRecord::RereadMatchedKey, values.rereadMatched);
    put(record, ActionRecord::ConfigTextKey, values.configText);
    return settled(std::move(record));
}

ActionRecord RecordFactory::restore(const RecordedSensor &sensor, const Restore &values, Outcome outcome,
                                    const QString &reason)
{
    ActionRecord record = ActionRecord::now(Kind::Restore, sensor, outcome, reason);
    put(record, "RestoreText", values.restoreText);
    put(record, ActionRecord::CommandsKey, values.commands);
    put(record, ActionRecord::RereadMatchedKey, values.rereadMatched);
    put(record, ActionRecord::ConfigTextKey, values.configText);
    return settled(std::move(record));
}

ActionRecord RecordFactory::loadConfiguration(const RecordedSensor &sensor, const LoadConfiguration &values,
                                              Outcome outcome, const QString &reason)
{
    ActionRecord record = ActionRecord::now(Kind::LoadConfiguration, sensor, outcome, reason);
    put(record, "File", values.file);
    // Stored beside the commands, so the record shows both what differed and what was sent.
    put(record, "Differences", values.differences);
    put(record, ActionRecord::CommandsKey, values.commands);
    put(record, ActionRecord::RereadMatchedKey, values.rereadMatched);
    put(record, ActionRecord::ConfigTextKey, values.configText);
    return settled(std::move(record));
}

// Unlike a configuration write, a restore or a load, this record carries no entry on whether a
// reread matched.
ActionRecord RecordFactory::autoSetupProgramming(const RecordedSensor &sensor, const AutoSetupProgramming &values,
                                                 Outcome outcome, const QString &reason)
{
    ActionRecord record = ActionRecord::now(Kind::AutoSetupProgramming, sensor, outcome, reason);
    put(record, "CapturedMin", values.CapturedMin);
    put(record, "CapturedMax", values.CapturedMax);
    put(record, "CapturedHighSwitch", values.CapturedHighSwitch);
    put(record, "CapturedLowSwitch", values.CapturedLowSwitch);
    put(record, ActionRecord::CommandsKey, values.commands);
    put(record, ActionRecord::ConfigTextKey, values.configText);
    return settled(std::move(record));
}

ActionRecord RecordFactory::productionCalibration(const RecordedSensor &sensor, const ProductionCalibration &values,
                                                  Outcome outcome, const QString &reason)
{
    ActionRecord record = ActionRecord::now(Kind::ProductionCalibration, sensor, outcome, reason);
    put(record, "Samples", values.samples);
    // Inserted directly, so the entry is there whatever the number, while the measurement "Cal
    // factor" below appears only when values.factor is set.
    record.details.insert(QStringLiteral("CalFac"), QString::number(values.CalFac));
    put(record, "Command", values.command);
    // Numbered by position in the list: if the second of three samples cannot be read, the
    // measurements are "Sample 1" and "Sample 3". The text of all three still stands under
    // "Samples". Samples get no limits and so no verdict.
    for (qsizetype i = 0; i < values.samples.size(); ++i) {
        if (const auto value = sampleValue(values.samples[i]))
            record.measurements.append(Measurement::judged(QStringLiteral("Sample %1").arg(i + 1), *value, Counts));
    }
    // The average error and the factor are the two values judged here, each against its inclusive
    // limits. A missing one is left out instead of being stored as 0, which would distort the
    // statistics.
    if (values.averageError)
        record.measurements.append(Measurement::judged(QStringLiteral("Average error"), *values.averageError, Counts,
                                                       MinAverageError, MaxAverageError));
    if (values.factor)
        record.measurements.append(Measurement::judged(QStringLiteral("Cal factor"), *values.factor, QString(),
                                                       MinCalFactor, MaxCalFactor));
    return settled(std::move(record));
}

ActionRecord RecordFactory::environmentalTest(const RecordedSensor &sensor, const EnvironmentalTest &values,
                                              Outcome outcome, const QString &reason)
{
    ActionRecord record = ActionRecord::now(Kind::EnvironmentalTest, sensor, outcome, reason);
    // Noise and temperature are recorded without limits, so neither gets a verdict of its own.
    if (values.noisePercent)
        record.measurements.append(
            Measurement::judged(QStringLiteral("RMS noise"), *values.noisePercent, QStringLiteral("% of full scale")));
    if (values.temperatureC)
        record.measurements.append(
            Measurement::judged(QStringLiteral("Temperature"), *values.temperatureC, QStringLiteral("deg C")));
    // Always written, with "none" for an empty list, so that a test without faults can be told
    // from a record that says nothing of them.
    record.details.insert(QStringLiteral("Faults"),
                          values.faults.isEmpty() ? QStringLiteral("none") : values.faults.join(u'\n'));
    put(record, "Result", values.result);
    return settled(std::move(record));
}

ActionRecord RecordFactory::configurationSaved(const RecordedSensor &sensor, const ConfigurationSaved &values,
                                               Outcome outcome, const QString &reason)
{
    ActionRecord record = ActionRecord::now(Kind::ConfigurationSaved, sensor, outcome, reason);
    put(record, "File", values.file);
    // The whole text goes into the record, so it stays readable there even if the saved file is
    // later moved or changed.
    put(record, ActionRecord::ConfigTextKey, values.configText);
    return settled(std::move(record));
}

// Reads a sign and four digits: "+0123" gives 123 and "-0045" gives -45. Characters after the
// fifth are ignored, and nothing is returned when the text is too short or a digit is missing.
std::optional<int> RecordFactory::sampleValue(const QString &sample)
{
    if (sample.size() < 5)
        return std::nullopt;
    // A view into sample, not a copy; it holds only while sample does, which covers its use here.
    const QStringView digits = QStringView(sample).mid(1, 4);
    for (const QChar c : digits) {
        // Compared with 0 to 9 directly, as QChar::isDigit() would also accept digits of other
        // scripts. After this check toInt() cannot fail, and four digits reach 9999 at most.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int magnitude = digits.toInt();
    return sample.front() == u'+' ? magnitude : -magnitude;
}
