// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionRecord.h"

#include <algorithm>

namespace {

// Creates action records and translates their kinds and outcomes to and from text. The kind
// lookups search one table of names and titles, while outcomeFromName() tries outcomeName() on
// each listed outcome, so each spelling exists once. isJudged() looks for evidence in the details
// and measurements, and keptOutcome() uses it to decide whether a pass stands.
struct KindNames {
    ActionRecord::Kind kind;
    const char *name;
    const char *title;
};

// A new kind needs a row and a larger array size; without a row its name and title come out empty.
// Lookups compare the kind, so the order of rows is free.
constexpr std::array<KindNames, 9> kindNames{{
    {ActionRecord::Kind::Identification, "identification", "Identification"},
    {ActionRecord::Kind::ConfigurationWrite, "configuration-write", "Configuration write"},
    {ActionRecord::Kind::Restore, "restore", "Restore"},
    {ActionRecord::Kind::LoadConfiguration, "load-configuration", "Load configuration"},
    {ActionRecord::Kind::AutoSetupProgramming, "auto-setup", "Auto Setup programming"},
    {ActionRecord::Kind::ProductionCalibration, "calibration", "Production calibration"},
    {ActionRecord::Kind::EnvironmentalTest, "environmental-test", "Environmental test"},
    {ActionRecord::Kind::ConfigurationSaved, "configuration-saved", "Configuration saved"},
    {ActionRecord::Kind::Other, "other", "Other action"},
}};

} // namespace

ActionRecord ActionRecord::now(Kind kind, const RecordedSensor &sensor, Outcome outcome, const QString &reason)
{
    // Station, operator, version, details and measurements stay empty here.
    ActionRecord record;
    record.id = QUuid::createUuid();
    record.timeMs = QDateTime::currentMSecsSinceEpoch();
    record.sensor = sensor;
    record.kind = kind;
    record.outcome = outcome;
    record.reason = reason;
    return record;
}

QString ActionRecord::timeText() const
{
    return time().toString(Qt::ISODateWithMs);
}

QString ActionRecord::kindName(Kind kind)
{
    for (const KindNames &k : kindNames) {
        if (k.kind == kind)
            return QLatin1String(k.name);
    }
    return QString();
}

std::optional<ActionRecord::Kind> ActionRecord::kindFromName(const QString &name)
{
    for (const KindNames &k : kindNames) {
        // "other" gives nothing, just like an unknown name, so Kind::Other does not survive a trip
        // through kindName() and back.
        if (name == QLatin1String(k.name) && k.kind != Kind::Other)
            return k.kind;
    }
    return std::nullopt;
}

QString ActionRecord::kindTitle(Kind kind)
{
    for (const KindNames &k : kindNames) {
        if (k.kind == kind)
            return QLatin1String(k.title);
    }
    return QString();
}

QString ActionRecord::kindTitle() const
{
    // A record of kind Other shows the name kept under KindKey; when that is missing or empty, the
    // table's "Other action" is used.
    if (kind == Kind::Other && !details.value(QLatin1String(KindKey)).isEmpty())
        return details.value(QLatin1String(KindKey));
    return kindTitle(kind);
}

QString ActionRecord::outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Pass:
        return QStringLiteral("pass");
    case Outcome::Fail:
        return QStringLiteral("fail");
    case Outcome::Aborted:
        return QStringLiteral("aborted");
    case Outcome::Done:
        return QStringLiteral("done");
    }
    // Reached only by a value outside the enumerators. Having no default case lets the compiler
    // warn about an outcome left out of the switch.
    return QString();
}

std::optional<ActionRecord::Outcome> ActionRecord::outcomeFromName(const QString &name)
{
    // An outcome missing from Outcomes could be written but not read back. The match is exact:
    // "Pass" finds nothing.
    for (const Outcome outcome : Outcomes) {
        if (name == outcomeName(outcome))
            return outcome;
    }
    return std::nullopt;
}

bool ActionRecord::isJudged() const
{
    // The key's presence counts, not its value: a re-read that answered "no" was judged as well.
    if (details.contains(QLatin1String(RereadMatchedKey)))
        return true;
    return std::any_of(measurements.cbegin(), measurements.cend(), [](const Measurement &m) { return m.held.has_value(); });
}

ActionRecord::Outcome ActionRecord::keptOutcome() const
{
    // A calibration passed with no re-read and no judged measurement becomes Done; Fail and
    // Aborted stay as they are.
    if (outcome == Outcome::Pass && kind != Kind::Other && !isJudged())
        return Outcome::Done;
    return outcome;
}
