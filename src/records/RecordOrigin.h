// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QSettings;

/// Where and by whom records are made: the station's name, the operator's
/// login name and the application's version. The store stamps them on
/// every record that does not carry its own.
struct RecordOrigin {
    static constexpr const char *StationKey = "Records/Station";

    QString station;
    QString operatorName;
    QString applicationVersion;

    /// The setting Records/Station (the host name when unset), the login
    /// name and QCoreApplication's version.
    static RecordOrigin current();
    static RecordOrigin fromSettings(const QSettings &settings);
    /// The name the operator logged in with; empty when the system does
    /// not say.
    static QString loginName();

    bool operator==(const RecordOrigin &) const = default;
};
