// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QSettings;

/// The installation settings the console program shares with the
/// application: ConfigOffset (how linear sensors' counts are shown) and
/// CalFac (the calibration's scale). Read from the same place: the user's
/// file falling back to the system-wide one.
struct CliSettings {
    qint32 ConfigOffset = 0;
    std::optional<double> CalFac;

    /// Reads the values. An absent ConfigOffset counts as 0 and an absent
    /// CalFac stays empty; a value that is present but not a number is an
    /// error (CliError), as it would show wrong values.
    static CliSettings read(QSettings &settings);
    /// read() of the platform's settings.
    static CliSettings readDefault();
};
