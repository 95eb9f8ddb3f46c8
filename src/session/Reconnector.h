// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Page.h"
#include "SensorIdentity.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class Detection;
struct Session;

/// Notices a port that went away (a device removed, a hang-up) and brings
/// the session back when the device returns. A sensor that merely stops
/// answering is the watchdog's; this is the port itself.
///
/// On a loss every activity ends at its next step, write mode is left, and
/// the caption and the status bar say what happened. While the port is gone
/// its device is looked for twice a second, through the port map. When it is
/// back the port is opened and the sensor asked who it is: the same sensor
/// has its configuration read and the session resumes (what ran runs again);
/// another sensor is detected as at start-up and gets a restore point of its
/// own; silence leaves the port closed and the watch going.
class Reconnector : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds WatchInterval{500};
    static inline const QString DisconnectedCaption = QStringLiteral("VerroLink - Sensor disconnected");
    static inline const QString WaitingText = QStringLiteral("Sensor disconnected: waiting for it to come back");
    static inline const QString LostText = QStringLiteral("Sensor disconnected");

    /// What ran on the link when the port went.
    struct Interrupted {
        bool graphRun = false;
        bool livePoll = false;
        Page page = Page::GraphDisplay;
    };

    Reconnector(Session &session, Detection &detection, QObject *parent = nullptr);

    /// "Reconnect automatically": off, a loss is told and nothing is watched.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isDisconnected() const { return m_disconnected; }
    /// Watches a port that has no sensor yet (missing, or nobody answered on
    /// it) as one that went away: whoever answers on it later is detected
    /// as another sensor.
    void watchForDevice();
    /// The check for the device, as the watch runs it (tests).
    QCoro::Task<> lookForDevice();

    static QString reconnectedText(qint64 awayMs);
    static QString anotherSensorText(const SensorIdentity &identity);

signals:
    /// The port went away.
    void disconnected();
    /// The same sensor answers again: what was interrupted may run again.
    void resumed(const Reconnector::Interrupted &interrupted, qint64 awayMs);
    /// Another sensor answered on the port and has been detected afresh.
    void replaced();

private:
    void onPortFailed(const QString &message);
    QCoro::Task<> reconnect();

    Session &m_session;
    Detection &m_detection;
    QTimer m_watch;
    QElapsedTimer m_away;
    SensorIdentity m_lostIdentity;
    Interrupted m_interrupted;
    bool m_enabled = true;
    bool m_disconnected = false;
    bool m_trying = false;
};

Q_DECLARE_METATYPE(Reconnector::Interrupted)
