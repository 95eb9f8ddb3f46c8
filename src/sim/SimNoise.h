// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/// Jitter of the sensor's position reading: a Gaussian offset with a set
/// standard deviation, in sensor counts, drawn afresh for every measurement
/// cycle of the sensor. The offset is a pure function of the seed and the
/// cycle, so every reply of one cycle sees the same reading and a run with
/// the same seed and the same command times repeats exactly.
class SimNoise
{
public:
    /// The sensor takes a new reading this often.
    static constexpr int CycleMs = 5;
    /// Offsets are cut at this many standard deviations.
    static constexpr double TailLimit = 4.0;
    static constexpr quint64 DefaultSeed = 1;
    /// Half a turn: more than that is no longer a reading of one place.
    static constexpr double MaxSigma = 8192.0;

    /// Standard deviation in sensor counts, held within 0..MaxSigma (0: no noise).
    void setSigma(double counts) { m_sigma = counts > 0.0 ? qMin(counts, MaxSigma) : 0.0; }
    double sigma() const { return m_sigma; }
    void setSeed(quint64 seed) { m_seed = seed; }
    quint64 seed() const { return m_seed; }

    /// The offset of the reading taken at nowMs, rounded to whole counts.
    int offsetAt(qint64 nowMs) const;

private:
    double m_sigma = 0.0;
    quint64 m_seed = DefaultSeed;
};
