// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionReports.h"

#include "OffsetCalibration.h"
#include "RecordFactory.h"
#include "SessionModel.h"

#include <QDir>

// Builds one record from the caller's arguments and the session's state, and hands it to the
// model's reportAction. For a saved or loaded configuration the outcome follows from the failure
// text, while a calibration's outcome comes from its caller. ConfigText and CalFac are read at the
// moment of the call, so the model must be up to date by then.
void ActionReports::configurationSaved(SessionModel &model, const QString &path, const std::optional<QString> &failure)
{
    model.reportAction(RecordFactory::configurationSaved(
        model.recordedSensor(), {QDir::toNativeSeparators(path), model.state().ConfigText},
        failure ? ActionRecord::Outcome::Fail : ActionRecord::Outcome::Pass, failure.value_or(QString())));
}

void ActionReports::loadConfiguration(SessionModel &model, const QString &path, const QStringList &differences,
                                      const QStringList &commands, std::optional<bool> matched, const QString &reason)
{
    RecordFactory::LoadConfiguration values{QDir::toNativeSeparators(path), differences, commands, matched,
                                            model.state().ConfigText};
    // An empty reason alone decides the pass: matched is recorded but does not change the outcome,
    // so a mismatch fails only when the caller gives a reason.
    const ActionRecord::Outcome outcome = reason.isEmpty() ? ActionRecord::Outcome::Pass : ActionRecord::Outcome::Fail;
    model.reportAction(RecordFactory::loadConfiguration(model.recordedSensor(), values, outcome, reason));
}

void ActionReports::productionCalibration(SessionModel &model, const OffsetCalibration &run,
                                          ActionRecord::Outcome outcome, const QString &reason)
{
    RecordFactory::ProductionCalibration values;
    values.samples = run.sampleTexts();
    // Until the run is complete, averageError keeps its initial value.
    if (run.isComplete())
        values.averageError = int(run.average());
    values.CalFac = model.state().CalFac;
    values.factor = run.CalibrationFactor();
    values.command = run.command().value_or(QString());
    model.reportAction(RecordFactory::productionCalibration(model.recordedSensor(), values, outcome, reason));
}
