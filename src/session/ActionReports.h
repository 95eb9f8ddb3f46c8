// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

class OffsetCalibration;
class SessionModel;

/// The records of the actions that the window and the console program both
/// take on a sensor, made the same way from what the session holds, so that
/// a line's records read alike whichever of them did the work. Each reports
/// its one record through the model.
class ActionReports
{
public:
    /// The configuration kept in the file at path; failure says why it was not.
    static void configurationSaved(SessionModel &model, const QString &path, const std::optional<QString> &failure);

    /// A configuration file written into the sensor: the differences shown
    /// before, the commands sent, whether the re-read matched the file (empty
    /// when nothing was read back); a pass unless reason says why not.
    static void loadConfiguration(SessionModel &model, const QString &path, const QStringList &differences,
                                  const QStringList &commands, std::optional<bool> matched, const QString &reason);

    /// One offset calibration run with its samples, average error, factor
    /// and the command that wrote it.
    static void productionCalibration(SessionModel &model, const OffsetCalibration &run, ActionRecord::Outcome outcome,
                                      const QString &reason);
};
