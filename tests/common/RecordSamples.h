// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordFactory.h"
#include "RecordJson.h"
#include "RecordOrigin.h"

#include <QJsonDocument>

#include <ostream>

/// A 25 mm sensor as it identifies itself.
inline RecordedSensor sampleSensor(const QString &sensorId = QStringLiteral("123456"))
{
    // The values are matched by position, so their order must follow RecordedSensor's own. Only
    // the id varies; every sample sensor shares the other four texts.
    return RecordedSensor{sensorId, QStringLiteral("AAB"), QStringLiteral("2410"), QStringLiteral("0204"),
                          QStringLiteral("25mm Verro sensor")};
}

// Eleven comma-separated fields, of which only the third follows range: the default 0x3E8 (1000)
// gives "03E8" and 0x4B0 (1200) gives "04B0". The sixth field stays "03E8" whatever the range.
inline QString sampleConfigText(int range = 0x3E8)
{
    // The width of 4 pads with zeros but does not cut, so a range above 0xFFFF would make a longer
    // field. Base 16 yields lower-case digits, hence the upper-casing at the end.
    return QStringLiteral("8004,0001,%1,0000,0000,03E8,0032,0100,0050,0200,0180")
        .arg(range, 4, 16, QLatin1Char('0'))
        .toUpper();
}

/// A record of each kind as the activities make them, with the values a
/// real run gives.
inline ActionRecord sampleRecord(ActionRecord::Kind kind, const RecordedSensor &sensor = sampleSensor())
{
    using Kind = ActionRecord::Kind;
    using Outcome = ActionRecord::Outcome;
    // There is no default label, so a compiler that warns of unhandled enumerators can point here
    // when a kind is added.
    switch (kind) {
    case Kind::Identification:
        // The reply text carries the id of the sensor passed in, so the two agree for any id; the
        // type and the other numbers in it are fixed.
        return RecordFactory::identification(
            sensor, {QStringLiteral("2410 0204 02AAB %1").arg(sensor.SensorId), QStringLiteral("02"),
                     QStringLiteral("NVerro2Coil")},
            Outcome::Pass);
    // The new value 1200 is 0x4B0, so the command and the configuration text both show 04B0.
    // Change all three together.
    case Kind::ConfigurationWrite:
        return RecordFactory::configurationWrite(sensor,
                                                 {QStringLiteral("Range"), QStringLiteral("1000"), QStringLiteral("1200"),
                                                  {QStringLiteral("CalR04B0"), QStringLiteral("C")}, true,
                                                  sampleConfigText(0x4B0)},
                                                 Outcome::Pass);
    // The failing sample: CalR03E8 asks for 1000, while the last configuration text holds 04B0,
    // which is the 1200 named in the message.
    case Kind::Restore:
        return RecordFactory::restore(sensor,
                                      {sampleConfigText(), {QStringLiteral("Cal#0001"), QStringLiteral("CalR03E8")},
                                       false, sampleConfigText(0x4B0)},
                                      Outcome::Fail, QStringLiteral("the sensor reports Range 1200 after the restore"));
    case Kind::LoadConfiguration:
        return RecordFactory::loadConfiguration(
            sensor,
            {QStringLiteral("/home/line/next.vlcfg"), {QStringLiteral("Range: sensor 1000, file 1200")},
             {QStringLiteral("CalR04B0")}, true, sampleConfigText(0x4B0)},
            Outcome::Pass);
    // Two of the four points stay unset, which fits the message, yet the outcome is still a pass.
    case Kind::AutoSetupProgramming:
        return RecordFactory::autoSetupProgramming(
            sensor, {-4000, 4000, std::nullopt, std::nullopt, {QStringLiteral("CalR1999"), QStringLiteral("CalS9388")},
                     sampleConfigText(0x1999)},
            Outcome::Pass,
            QStringLiteral("Both switching points must be defined if they need to be programmed."));
    // The parentheses make a list of ten equal readings, "+0005" each.
    case Kind::ProductionCalibration:
        return RecordFactory::productionCalibration(
            sensor,
            {QStringList(10, QStringLiteral("+0005")), 5, 1.0, 27, QStringLiteral("Piggy#1B04")},
            Outcome::Pass);
    // The noise figure stands both as a number and inside the sentence, so the two must change
    // together.
    case Kind::EnvironmentalTest:
        return RecordFactory::environmentalTest(
            sensor, {0.42, 24, {}, QStringLiteral("Rms noise = 0.42% of full scale.")}, Outcome::Pass);
    case Kind::ConfigurationSaved:
        return RecordFactory::configurationSaved(sensor, {QStringLiteral("first.vlcfg"), sampleConfigText()},
                                                 Outcome::Pass);
    case Kind::Other:
        break;
    }
    // Reached for Other, and for a value outside the enumerators, so the function returns a record
    // in every case.
    return ActionRecord::now(kind, sensor, Outcome::Aborted, QStringLiteral("unknown"));
}

/// The record as a store with this origin keeps it.
inline ActionRecord stamped(ActionRecord record, const RecordOrigin &origin)
{
    // The record is a copy, so the caller's own keeps its fields. Only these three are
    // overwritten.
    record.station = origin.station;
    record.operatorName = origin.operatorName;
    record.applicationVersion = origin.applicationVersion;
    return record;
}

/// A record in a failure message: its JSON.
inline void PrintTo(const ActionRecord &record, std::ostream *os)
{
    *os << QJsonDocument(RecordJson::toJson(record)).toJson(QJsonDocument::Compact).toStdString();
}
