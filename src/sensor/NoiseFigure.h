// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

/// The environmental test's noise figure: the RMS deviation of 100
/// positions taken with the activator held still, in percent of a full scale
/// of 16384 counts. A slot whose reply never arrived counts as position 0;
/// the mean and the variance are always taken over all 100 slots.
class NoiseFigure
{
public:
    static constexpr int SampleCount = 100;

    /// Begins a test: every slot and the sum back to zero.
    void start();

    /// Records the position of the reply to poll slot (0 to 99); recording a
    /// slot again replaces it. A slot outside that range is ignored and false
    /// returned.
    bool record(int slot, qint32 position);

    /// The RMS deviation in counts over all 100 slots.
    double rmsCounts() const;
    /// rmsCounts() in percent of 16384 counts.
    double percentOfFullScale() const;
    /// "Rms noise = " + the percent + "% of full scale.".
    QString resultLine() const;

    /// The percent as the result line shows it: first reduced to four
    /// significant digits, then to two decimals (halves away from zero).
    static QString percentText(double percent);

private:
    std::array<double, SampleCount> m_samples{};
};
