// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "NoiseFigure.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>

class HealthPage;
class LinkOwner;
struct Session;

/// The Health Check page at work: the live poll that plots the activator's
/// strength and shows fault, range and temperature, the Pause button and
/// the environmental test of a hundred readings. The poll is an activity on
/// the link that takes it one pass at a time.
class HealthPoller : public QObject
{
    Q_OBJECT

public:
    static constexpr int SampleCount = 100;
    static constexpr std::chrono::milliseconds SampleDelay{100};
    static inline const QString TestWarning =
        QStringLiteral("Ensure Activator is static and no further than 5mm from the sensor centre position.");

    HealthPoller(Session &session, HealthPage &page, QObject *parent = nullptr);

    /// The loop; ends when the page is left or the window closes.
    QCoro::Task<> HealthPoll();
    void BtnPauseClick();
    /// Asks the running loop for the environmental test.
    void BtnEnviroClick();

    bool enviroRequested() const { return m_enviroRequested; }
    bool isRunning() const { return m_running; }
    bool strengthPaused() const { return m_strengthPaused; }

private:
    /// One "D" and its reply, in the loop's own steps.
    QCoro::Task<bool> poll(bool &timedOut, StopToken stop);
    void showReading();
    /// The test, while the poll holds the link.
    QCoro::Task<> runEnvironmentalTest(StopToken stop);
    /// The test's one record, with what the page shows of the sensor now.
    void reportTest(ActionRecord::Outcome outcome, const QString &reason);

    Session &m_session;
    HealthPage &m_page;
    NoiseFigure m_noise;
    bool m_enviroRequested = false;
    bool m_running = false;
    bool m_strengthPaused = false;
};
