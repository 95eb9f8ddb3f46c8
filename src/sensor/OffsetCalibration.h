// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

/// The arithmetic of one production offset calibration run: ten error
/// samples in, the accepted calibration factor, its command and the report
/// out. The page and the command-line tool drive it the same way:
///
///     send defaultCommand(); OffsetCalibration run(CalFac, CalText);
///     ten times: request a packet; run.addSample(packet) or run.addMissingSample();
///     if (run.command()) send *run.command(); else show abortMessage();
///     CalText = run.CalText(); the report is run.report().
///
/// The class never talks to the sensor and holds no window.
class OffsetCalibration
{
public:
    static constexpr int SampleCount = 10;
    /// The factor programmed before sampling, from which the result departs.
    static constexpr int DefaultFactor = 32;
    static constexpr quint32 MinAverage = 1;
    static constexpr quint32 MaxAverage = 12;

    enum class Verdict {
        Collecting,         ///< fewer than ten samples so far
        Accepted,           ///< the factor may be written
        SampleFailed,       ///< a sample did not arrive or was not a number
        AverageOutOfRange,  ///< the average is 0 or above 12
        MixedSigns,         ///< not all ten samples had the same sign
        NegativeCorrection, ///< the average scaled by CalFac rounds below 0
        FactorOutOfRange,   ///< the factor does not fit two hex digits (0..255)
    };

    /// calText is what CalText holds before the run: a first sample that
    /// does not arrive repeats it.
    explicit OffsetCalibration(double calFac, const QString &calText = QString());

    /// "Qwong#1910": programs the default factor before the samples are read.
    static QString defaultCommand();
    /// What the user is told of every run that is not accepted.
    static QString abortMessage();

    /// A calibration packet arrived (the text as delivered): its first five
    /// characters become CalText and count as the next sample. A sample whose
    /// characters 2 to 5 are not a decimal number fails the run. Ignored
    /// once ten samples are in.
    void addSample(QStringView packet);
    /// No packet arrived in time: the run fails, and the characters CalText
    /// still holds are counted and listed again. Ignored once ten are in.
    void addMissingSample();

    /// The first five characters of the last packet that arrived.
    QString CalText() const { return m_calText; }
    int sampleCount() const { return int(m_sampleTexts.size()); }
    /// The samples counted so far, as listed in the report.
    const QStringList &sampleTexts() const { return m_sampleTexts; }
    /// Why a run is not accepted, in a few words; empty while collecting or
    /// when accepted.
    static QString verdictText(Verdict verdict);
    bool isComplete() const { return sampleCount() == SampleCount; }
    int plusCount() const { return m_plusCount; }
    int otherCount() const { return m_otherCount; }
    /// The sum of the magnitudes that were numbers.
    quint32 sum() const { return m_sum; }
    /// The failure mark: a sample missing or not a number.
    bool failed() const { return m_failed; }
    /// sum × 0.1 + 0.5, truncated: the mean magnitude, halves going up.
    quint32 average() const;

    Verdict verdict() const;
    bool isAccepted() const { return verdict() == Verdict::Accepted; }
    /// The factor to program, only for an accepted run: 32 - d for "+"
    /// samples, 32 + d for the other sign, d = average × CalFac + 0.5
    /// truncated.
    std::optional<int> CalibrationFactor() const;
    /// "Piggy#" + the factor as two upper-case hex digits + "04", only for
    /// an accepted run.
    std::optional<QString> command() const;

    /// The lines of REcalData: "Raw data" and the sample texts so far; once
    /// complete "Overall unsigned system error." and the average; for an
    /// accepted run then "Cal factor (decimal).", the factor, the command
    /// and "Calibration sequence successful".
    QStringList report() const;

private:
    struct Scaled {
        Verdict verdict = Verdict::Collecting;
        int factor = 0;
    };
    void count(bool sampleFailed);
    Scaled scaled() const;

    double m_calFac = 0.0;
    QString m_calText;
    QStringList m_sampleTexts;
    int m_plusCount = 0;
    int m_otherCount = 0;
    quint32 m_sum = 0;
    bool m_failed = false;
};
