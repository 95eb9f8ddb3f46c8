// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Measurement.h"
#include "RecordedSensor.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

/// One action done on a sensor, kept as data: who did what, where and when,
/// to which sensor, how it ended, and what was sent, read and measured.
/// A plain value: it is built on the user-interface thread and written on
/// the store's own thread.
struct ActionRecord {
    enum class Kind {
        Identification,
        ConfigurationWrite,
        Restore,
        LoadConfiguration,
        AutoSetupProgramming,
        ProductionCalibration,
        EnvironmentalTest,
        ConfigurationSaved,
        /// Written by a newer program; its kind's name is kept in the
        /// detail KindKey.
        Other,
    };
    /// Pass only where something was checked against its limits (or a
    /// re-read against what was written) and held; Done for an action that
    /// ended well with nothing to judge it by.
    enum class Outcome { Pass, Fail, Aborted, Done };
    static constexpr std::array<Outcome, 4> Outcomes{Outcome::Pass, Outcome::Fail, Outcome::Aborted, Outcome::Done};

    /// Every kind this program records, in the order the menus list them.
    static constexpr std::array<Kind, 8> RecordedKinds{
        Kind::Identification,        Kind::ConfigurationWrite,    Kind::Restore,
        Kind::LoadConfiguration,     Kind::AutoSetupProgramming,  Kind::ProductionCalibration,
        Kind::EnvironmentalTest,     Kind::ConfigurationSaved,
    };

    /// The configuration text the sensor reported after the action; the
    /// report's "final configuration" is the latest one recorded.
    static constexpr const char *ConfigTextKey = "ConfigText";
    /// The commands sent, one a line.
    static constexpr const char *CommandsKey = "Commands";
    /// The name of a kind this program does not know.
    static constexpr const char *KindKey = "Kind";
    /// Whether the re-read after a write showed what was meant: "yes" or "no".
    static constexpr const char *RereadMatchedKey = "RereadMatched";
    /// The port (a station's socket) a calibration was made on.
    static constexpr const char *PortKey = "Port";

    QUuid id;
    /// Milliseconds since 1970-01-01 UTC.
    qint64 timeMs = 0;
    QString station;
    QString operatorName;
    QString applicationVersion;
    RecordedSensor sensor;
    Kind kind = Kind::Identification;
    Outcome outcome = Outcome::Pass;
    /// Why it failed or was aborted; empty for a pass or done.
    QString reason;
    QMap<QString, QString> details;
    QList<Measurement> measurements;

    /// A record of an action that ends now: a new id and the current time.
    static ActionRecord now(Kind kind, const RecordedSensor &sensor, Outcome outcome, const QString &reason);

    QDateTime time() const { return QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC); }
    /// "2025-03-04T10:15:30.123Z".
    QString timeText() const;

    /// The stored name of a kind: "configuration-write"; also what
    /// verrolink-cli's --kind takes.
    static QString kindName(Kind kind);
    static std::optional<Kind> kindFromName(const QString &name);
    /// The kind as people read it: "Configuration write".
    static QString kindTitle(Kind kind);
    /// This record's kind as people read it, a newer program's kind included.
    QString kindTitle() const;
    static QString outcomeName(Outcome outcome);
    static std::optional<Outcome> outcomeFromName(const QString &name);

    /// Whether anything was judged: a measurement against its limits, or a
    /// re-read against what was written.
    bool isJudged() const;
    /// The outcome as it is kept: a pass that judged nothing is done. A
    /// newer program's kind keeps its outcome as that program decided.
    Outcome keptOutcome() const;

    bool operator==(const ActionRecord &) const = default;
};

Q_DECLARE_METATYPE(ActionRecord)
