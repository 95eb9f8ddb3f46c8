// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TCompass.h"
#include "WindSamples.h"

/// A compass whose needle follows a stream of (direction, magnitude)
/// samples: each sample itself, or, with a non-zero MagDataType, the average
/// direction over a rolling window of NumRollingAveSamples samples. Gusts are
/// the means of NumberOfGustSamples samples. While the averaged needle waits
/// for its first full window the control says so.
class TQuarnWindsock : public TCompass
{
    Q_OBJECT

public:
    explicit TQuarnWindsock(QWidget *parent = nullptr);
    ~TQuarnWindsock() override;

    /// direction in degrees 0..359; the last two values are kept for the
    /// caller and not used.
    void SetDataSample(int direction, int magnitude, int third, int fourth);
    void SetMagDataType(int type) { m_magDataType = type; }
    int MagDataType() const { return m_magDataType; }
    /// Held within 1..6000; restarts the window.
    void SetRollingAverage(int samples);
    /// Held within 1..NumRollingAveSamples; restarts the window.
    void SetNoGustSamples(int samples);
    void InitSamples() { m_samples.initSamples(); }
    int NumRollingAveSamples() const { return m_samples.windowSize(); }
    int NumberOfGustSamples() const { return m_samples.gustSamples(); }

    /// The latest magnitude (the average one with a non-zero MagDataType)
    /// divided by 100.
    double GetMagnitude() const;
    int GetAverageMagnitude() const { return m_samples.averageMagnitude(); }
    int GetAverageDirection() const { return m_samples.averageDirection(); }
    int GetGust() const { return m_samples.latestGust(); }
    int GetMaxGust() const { return m_samples.maxGust(); }
    int GetMinGust() const { return m_samples.minGust(); }
    int GetSampleCount() const { return m_samples.windowSize(); }
    bool WindowFull() const { return m_samples.windowFull(); }
    int SamplePos() const { return m_samples.samplePos(); }

    /// Draws the initialising notice while an averaged needle waits for its
    /// first full window; the painter is set to the logical frame.
    void DisplayMagnitude(QPainter &painter);
    void Paint() override;

    /// Where the notice's top-left corner lies, in logical units.
    static constexpr QPoint NoticeAt{-1300, 1300};
    static QString noticeText() { return QStringLiteral("Please wait, initialising..."); }

private:
    WindSamples m_samples;
    int m_magDataType = 0;
    /// The text colour that the next notice is written in.
    int m_fontColour = 0x000000;
    int m_third = 4;
    int m_fourth = 2;
};
