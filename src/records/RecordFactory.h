// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QStringList>

#include <optional>

/// Builds the record of each kind of action from plain values, so that an
/// activity reports its outcome in one call and every record of a kind
/// carries the same details under the same names. Each record gets a new
/// id and the current time; station, operator and application version are
/// stamped by the store.
///
/// The outcome given is how the action ended; the record keeps Pass only
/// where something was judged (a measurement against its limits, a re-read
/// against what was written) and turns a Pass that judged nothing into
/// Done: an identification, an Auto Setup programming, an environmental
/// test, a saved configuration, and a write that was not read back.
class RecordFactory
{
public:
    using Outcome = ActionRecord::Outcome;

    static constexpr double MinAverageError = 1;
    static constexpr double MaxAverageError = 12;
    static constexpr double MinCalFactor = 0;
    static constexpr double MaxCalFactor = 255;

    struct Identification {
        /// The identity reply as received.
        QString reply;
        QString coils;
        /// The sensor-model class chosen: "NVerro2Coil".
        QString model;
    };
    static ActionRecord identification(const RecordedSensor &sensor, const Identification &values, Outcome outcome,
                                       const QString &reason = {});

    /// One parameter written: its value before and after as shown to the
    /// user, the commands sent and whether the re-read shows what was meant.
    struct ConfigurationWrite {
        QString parameter;
        QString before;
        QString after;
        QStringList commands;
        std::optional<bool> rereadMatched;
        /// The configuration the re-read reported.
        QString configText;
    };
    static ActionRecord configurationWrite(const RecordedSensor &sensor, const ConfigurationWrite &values,
                                           Outcome outcome, const QString &reason = {});

    /// The configuration of the last detection written back.
    struct Restore {
        QString restoreText;
        QStringList commands;
        std::optional<bool> rereadMatched;
        QString configText;
    };
    static ActionRecord restore(const RecordedSensor &sensor, const Restore &values, Outcome outcome,
                                const QString &reason = {});

    /// A configuration file written into the sensor.
    struct LoadConfiguration {
        QString file;
        /// "Range: sensor 1000, file 1200", one a difference.
        QStringList differences;
        QStringList commands;
        std::optional<bool> rereadMatched;
        QString configText;
    };
    static ActionRecord loadConfiguration(const RecordedSensor &sensor, const LoadConfiguration &values,
                                          Outcome outcome, const QString &reason = {});

    /// Travel and switching points programmed from captured positions; a
    /// point not captured is left out.
    struct AutoSetupProgramming {
        std::optional<qint32> CapturedMin;
        std::optional<qint32> CapturedMax;
        std::optional<qint32> CapturedHighSwitch;
        std::optional<qint32> CapturedLowSwitch;
        QStringList commands;
        QString configText;
    };
    static ActionRecord autoSetupProgramming(const RecordedSensor &sensor, const AutoSetupProgramming &values,
                                             Outcome outcome, const QString &reason = {});

    /// One offset calibration run: the sample texts as received ("+0005"),
    /// the average error and the factor when they were reached, and the
    /// command that wrote the factor.
    struct ProductionCalibration {
        QStringList samples;
        std::optional<int> averageError;
        double CalFac = 1.0;
        std::optional<int> factor;
        QString command;
    };
    /// Each sample becomes a measurement (signed, in counts; a sample that
    /// is not a number is kept only in the details), the average error is
    /// judged against 1..12 and the factor against 0..255.
    static ActionRecord productionCalibration(const RecordedSensor &sensor, const ProductionCalibration &values,
                                              Outcome outcome, const QString &reason = {});

    /// The environmental test: the noise figure in percent of full scale,
    /// the temperature shown and the faults seen, when there were any.
    struct EnvironmentalTest {
        std::optional<double> noisePercent;
        std::optional<int> temperatureC;
        QStringList faults;
        /// The line the page showed: "Rms noise = 0.42% of full scale.".
        QString result;
    };
    static ActionRecord environmentalTest(const RecordedSensor &sensor, const EnvironmentalTest &values,
                                          Outcome outcome, const QString &reason = {});

    /// The sensor's configuration kept in a file.
    struct ConfigurationSaved {
        QString file;
        QString configText;
    };
    static ActionRecord configurationSaved(const RecordedSensor &sensor, const ConfigurationSaved &values,
                                           Outcome outcome, const QString &reason = {});

    /// A sample text's signed value: "+0005" is 5, "-0012" is -12, any
    /// other first character counts as the other sign; nothing when
    /// characters 2 to 5 are not a number.
    static std::optional<int> sampleValue(const QString &sample);
};
