// SPDX-License-Identifier: GPL-3.0-or-later
#include "OffsetCalibration.h"

#include "CalDataPacket.h"
#include "CommandProtocol.h"

#include <cmath>

// Judges one calibration run from the samples it is fed. Both add methods end in count(), which
// updates the sign counts, the sum and the failure mark and appends to m_sampleTexts, whose size
// is the sample count. From that state scaled() derives a verdict and a factor on demand, and
// verdict(), CalibrationFactor(), command() and report() are views of its result. Nothing is
// cached, so they agree with each other at any point of the run.
OffsetCalibration::OffsetCalibration(double calFac, const QString &calText)
    : m_calFac(calFac)
    , m_calText(calText)
{
}

QString OffsetCalibration::defaultCommand()
{
    return QStringLiteral("Qwong#1910");
}

QString OffsetCalibration::abortMessage()
{
    return QStringLiteral("Sensor error. Cal aborted - default programmed.");
}

void OffsetCalibration::addSample(QStringView packet)
{
    if (isComplete())
        return;
    m_calText = CalDataPacket::calText(packet);
    count(false);
}

void OffsetCalibration::addMissingSample()
{
    if (isComplete())
        return;
    count(true);
}

void OffsetCalibration::count(bool missing)
{
    if (CalDataPacket::isPlus(m_calText))
        ++m_plusCount;
    else
        ++m_otherCount;
    // A magnitude that is not a number cannot be averaged; the run fails as
    // for a missing sample instead of guessing a value.
    const auto magnitude = CalDataPacket::magnitude(m_calText);
    if (magnitude)
        m_sum += *magnitude;
    if (missing || !magnitude)
        m_failed = true;
    // The list size drives isComplete(), so a sample takes its place among the ten here, failed or
    // not.
    m_sampleTexts << m_calText;
}

quint32 OffsetCalibration::average() const
{
    // The fixed 0.1 presumes ten samples, so the value is a mean once the run is complete. A sum
    // of 14 gives 1.9 and so 1; 15 gives 2.
    return quint32(double(m_sum) * 0.1 + 0.5);
}

OffsetCalibration::Scaled OffsetCalibration::scaled() const
{
    if (!isComplete())
        return {};
    // The checks run in a fixed order and the first that fails names the verdict: a run with a
    // missing sample and mixed signs reports SampleFailed.
    if (m_failed)
        return {Verdict::SampleFailed};
    const quint32 avg = average();
    if (avg < MinAverage || avg > MaxAverage)
        return {Verdict::AverageOutOfRange};
    if (m_plusCount != SampleCount && m_otherCount != SampleCount)
        return {Verdict::MixedSigns};

    // Kept in double until the range checks: a CalFac large enough to push
    // the factor past two hex digits must not overflow on the way there.
    const double rounded = double(avg) * m_calFac + 0.5;
    // NaN compares false with everything, so it would slip through both range checks below and
    // reach the conversion to int, which is undefined for it.
    if (std::isnan(rounded))
        return {Verdict::FactorOutOfRange};
    const double d = std::trunc(rounded);
    if (d < 0)
        return {Verdict::NegativeCorrection};
    // Mixed signs are excluded by now, so anything but ten plus samples means ten of the other
    // sign. An average of 5 with a CalFac of 1.5 gives d = 8: 24 for plus, 40 otherwise.
    const double factor = m_plusCount == SampleCount ? DefaultFactor - d : DefaultFactor + d;
    if (factor < 0 || factor > 255)
        return {Verdict::FactorOutOfRange};
    return {Verdict::Accepted, int(factor)};
}

OffsetCalibration::Verdict OffsetCalibration::verdict() const
{
    return scaled().verdict;
}

std::optional<int> OffsetCalibration::CalibrationFactor() const
{
    const Scaled s = scaled();
    if (s.verdict != Verdict::Accepted)
        return std::nullopt;
    return s.factor;
}

std::optional<QString> OffsetCalibration::command() const
{
    const auto factor = CalibrationFactor();
    if (!factor)
        return std::nullopt;
    return CommandProtocol::piggyCommand(*factor);
}

QStringList OffsetCalibration::report() const
{
    QStringList lines{QStringLiteral("Raw data")};
    lines << m_sampleTexts;
    if (!isComplete())
        return lines;
    lines << QStringLiteral("Overall unsigned system error.") << QString::number(average());
    const auto factor = CalibrationFactor();
    if (!factor)
        return lines;
    // command() repeats the calculation that just gave a factor, so it holds a value here.
    lines << QStringLiteral("Cal factor (decimal).") << QString::number(*factor) << *command()
          << QStringLiteral("Calibration sequence successful");
    return lines;
}

QString OffsetCalibration::verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Collecting:
    case Verdict::Accepted:
        return {};
    case Verdict::SampleFailed:
        return QStringLiteral("a sample did not arrive or was not a number");
    case Verdict::AverageOutOfRange:
        return QStringLiteral("the average error lies outside 1 to 12");
    case Verdict::MixedSigns:
        return QStringLiteral("the samples were not all of one sign");
    case Verdict::NegativeCorrection:
        return QStringLiteral("the scaled error is below 0");
    case Verdict::FactorOutOfRange:
        return QStringLiteral("the factor does not fit 0 to 255");
    }
    return {};
}
