// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindSamples.h"

#include <QtGlobal>

#include <algorithm>

// Keeps the latest samples in a ring and, for each new one, sums the whole window again instead of
// updating running totals. A caller records with addSample, reads the results, then calls advance;
// a second addSample without advance overwrites the same slot. Changing either size restarts the
// window.
void WindSamples::setWindowSize(int n)
{
    m_windowSize = std::clamp(n, 1, RingSize);
    m_gustSamples = std::clamp(m_gustSamples, 1, m_windowSize);
    // A position left beyond a smaller window, say 100 with a window of 50, would never equal
    // m_windowSize in advance, so the ring restarts.
    initSamples();
}

void WindSamples::setGustSamples(int g)
{
    m_gustSamples = std::clamp(g, 1, m_windowSize);
    initSamples();
}

void WindSamples::initSamples()
{
    m_magnitudeRing.fill(0);
    m_gustRing.fill(0);
    m_averageMagnitude = 0;
    m_samplePos = 0;
    m_windowFull = false;
}

void WindSamples::addSample(int direction, int magnitude)
{
    const int n = m_windowSize;
    const int g = m_gustSamples;
    const int p = m_samplePos;
    m_magnitudeRing[size_t(p)] = magnitude;
    // 350 is stored as -10, so with 10 it averages 0 and not 180.
    m_directionRing[size_t(p)] = direction < 180 ? direction : direction - 360;

    // The gust of a sample is the mean of the g samples before it.
    int s = p < g ? p - g + n : p - g;
    qint64 gust = 0;
    for (int k = 0; k < g; ++k) {
        gust += m_magnitudeRing[size_t(s)];
        s = s + 1 == n ? 0 : s + 1;
    }
    m_gustRing[size_t(p)] = int(gust / g);

    m_maxGust = 0;
    m_minGust = 9999999;
    qint64 magnitudes = 0;
    qint64 directions = 0;
    for (int j = 0; j < n; ++j) {
        magnitudes += m_magnitudeRing[size_t(j)];
        directions += m_directionRing[size_t(j)];
        const int atS = m_gustRing[size_t(s)];
        if (atS > m_maxGust)
            m_maxGust = atS;
        if (atS < m_minGust && (m_windowFull || s > g))
            m_minGust = atS;
        s = s + 1 == n ? 0 : s + 1;
    }
    m_averageMagnitude = int(magnitudes / n);
    m_averageDirection = int(directions / n);
    if (m_averageDirection < 0)
        m_averageDirection += 360;
}

void WindSamples::advance()
{
    if (++m_samplePos == m_windowSize) {
        m_samplePos = 0;
        m_windowFull = true;
    }
}
