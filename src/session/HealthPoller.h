// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "LivePass.h"
#include "NoiseFigure.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>

struct Session;

/// The Health Check page's poll: "D" after "D" while the page is active,
/// each reading published through the model, and on request the
/// environmental test of a hundred readings. The poll is an activity on the
/// link that takes it one pass at a time; the page draws the strength and
/// the read-outs from the model's signals.
class HealthPoller : public QObject
{
    Q_OBJECT

public:
    static constexpr int SampleCount = 100;
    static constexpr std::chrono::milliseconds SampleDelay{100};
    static inline const QString TestWarning =
        QStringLiteral("Ensure Activator is static and no further than 5mm from the sensor centre position.");

    explicit HealthPoller(Session &session, QObject *parent = nullptr);

    /// The loop; ends when the page is left or the window closes.
    QCoro::Task<> HealthPoll();
    /// Asks the running loop for the environmental test.
    void BtnEnviroClick();

    bool enviroRequested() const { return m_enviroRequested; }
    bool isRunning() const { return m_running; }

private:
    /// One "D" and its reply, in the loop's own steps.
    QCoro::Task<LivePass> poll(StopToken stop);
    /// The test, while the poll holds the link.
    QCoro::Task<> runEnvironmentalTest(StopToken stop);
    /// The test's one record, with what the sensor's last reading says.
    void reportTest(ActionRecord::Outcome outcome, const QString &reason);

    Session &m_session;
    NoiseFigure m_noise;
    bool m_enviroRequested = false;
    bool m_running = false;
};
