// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NoiseFigure.h"

#include <QObject>

class HealthPage;
class TerminalPage;
struct Session;

/// The Health Check page at work: the live poll that plots the activator's
/// strength and shows fault, range and temperature, the Pause button and
/// the environmental test of a hundred readings.
class HealthPoller : public QObject
{
    Q_OBJECT

public:
    static constexpr int SampleCount = 100;
    static constexpr int SampleDelayMs = 100;
    static inline const QString TestWarning =
        QStringLiteral("Ensure Activator is static and no further than 5mm from the sensor centre position.");

    HealthPoller(Session &session, HealthPage &page, TerminalPage &terminal, QObject *parent = nullptr);

    /// The loop; returns when the page is left or HealthStop is set.
    void HealthPoll();
    void BtnPauseClick();
    /// Asks the running loop for the environmental test.
    void BtnEnviroClick();

    bool enviroRequested() const { return m_enviroRequested; }
    bool isRunning() const { return m_running; }

private:
    /// One "D" and its reply, in the loop's own steps; true when it arrived.
    bool poll();
    void showReading();
    void runEnvironmentalTest();

    Session &m_session;
    HealthPage &m_page;
    TerminalPage &m_terminal;
    NoiseFigure m_noise;
    bool m_enviroRequested = false;
    bool m_running = false;
};
