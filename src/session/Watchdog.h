// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SensorLink.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>

class Detection;
struct Session;

/// One connection check each time the check's timer expires, on an idle
/// link only: two bare carriage returns 500 ms apart on DataPkt; when
/// neither is answered the user is told, write mode ends and the sensor is
/// detected again.
class Watchdog : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds ProbeDelay{500};
    static inline const QString LostMessage =
        QStringLiteral("Unable to communicate with sensor.  Check connection, then click Ok.");

    Watchdog(Session &session, Detection &detection, QObject *parent = nullptr);

    /// The timer's expiry handler.
    QCoro::Task<> CheckTimerTimer();

private:
    /// One bare carriage return and the window after it; true when a data
    /// packet arrived. A stop asked for meanwhile ends the window once the
    /// answer is in, or at once when cancelled.
    QCoro::Task<bool> probe(const SensorLink::WireClaim &wire, SensorLink::Listening &listening, StopToken stop);

    Session &m_session;
    Detection &m_detection;
};
