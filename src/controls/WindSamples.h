// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

/// The windsock's arithmetic: a rolling window of (direction, magnitude)
/// samples with gusts over short runs of samples. All state lives in fixed
/// rings, so taking a sample never allocates.
///
/// Until the window has filled once, the averages include the zeros of the
/// positions not yet written.
class WindSamples
{
public:
    static constexpr int RingSize = 6000;

    /// Held within 1..RingSize; a gust count above it is brought down to it.
    void setWindowSize(int n);
    /// Held within 1..window size.
    void setGustSamples(int g);
    int windowSize() const { return m_windowSize; }
    int gustSamples() const { return m_gustSamples; }

    /// Starts the window afresh. Directions and the last results are kept.
    void initSamples();

    /// Records the sample at SamplePos and recomputes every result; the
    /// position itself moves on only with advance(), so that what is shown
    /// for this sample still sees the window as it was before it.
    void addSample(int direction, int magnitude);
    void advance();

    int samplePos() const { return m_samplePos; }
    bool windowFull() const { return m_windowFull; }
    int averageMagnitude() const { return m_averageMagnitude; }
    /// 0..359.
    int averageDirection() const { return m_averageDirection; }
    int maxGust() const { return m_maxGust; }
    int minGust() const { return m_minGust; }
    int latestMagnitude() const { return m_magnitudeRing[std::size_t(latestPos())]; }
    int latestGust() const { return m_gustRing[std::size_t(latestPos())]; }

private:
    int latestPos() const { return m_samplePos == 0 ? m_windowSize - 1 : m_samplePos - 1; }

    std::array<int, RingSize> m_magnitudeRing{};
    std::array<int, RingSize> m_gustRing{};
    /// Directions are kept as -180..179 so that north averages as north.
    std::array<int, RingSize> m_directionRing{};
    int m_windowSize = 120;
    int m_gustSamples = 3;
    int m_samplePos = 0;
    bool m_windowFull = false;
    int m_averageMagnitude = 0;
    int m_averageDirection = 0;
    int m_maxGust = 0;
    int m_minGust = 0;
};
