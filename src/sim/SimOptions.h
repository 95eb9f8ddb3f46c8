// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SimSensor;

/// The command line of verrolink-sim, parsed without an application object.
struct SimOptions {
    QByteArray typeCode = QByteArrayLiteral("AAB");
    bool shortIdentity = false;
    bool sweep = false;
    int position = 0;
    bool positionGiven = false;
    bool silent = false;
    bool errorReply = false;
    bool garbage = false;
    int dropEveryNth = 0;
    bool late = false;
    qint64 unplugAfterMs = -1;
    bool instant = false;
    bool log = false;
    bool help = false;
    /// Empty when the arguments were accepted.
    QString error;

    /// Arguments without the program name.
    static SimOptions parse(const QStringList &arguments);
    static QString usage();
    /// Gives the sensor the type, identity form, motion and faults asked for.
    void applyTo(SimSensor &sensor) const;

    /// Extra reply latency of the "late" fault: past the link's 2000 ms time-out.
    static constexpr int LateLatencyMs = 2500;
};
