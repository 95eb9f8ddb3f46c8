// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class SensorLink;

/// What the watchdog needs from the layers above the link.
struct WatchdogHooks {
    /// A modal message with an OK button.
    std::function<void(const QString &text, const QString &title)> showMessage;
    /// Untick AllowChanges and apply read-only mode.
    std::function<void()> enterReadOnly;
    std::function<QString()> sensorId;
    /// Detection with identity query.
    std::function<void()> interrogateSensor;
    /// A different sensor answered: its configuration becomes the restore point.
    std::function<void()> onNewSensor;
    /// An error that escaped the check (for example the port closed under it).
    std::function<void(const QString &text)> reportError;
};

/// One connection check each time CheckTimer expires: two bare carriage
/// returns 500 ms apart on DataPkt; when neither is answered the user is
/// told, write mode ends and the sensor is detected again.
class Watchdog : public QObject
{
    Q_OBJECT

public:
    static constexpr int ProbeDelayMs = 500;
    static inline const QString LostMessage =
        QStringLiteral("Unable to communicate with sensor.  Check connection, then click Ok.");

    explicit Watchdog(SensorLink &link, WatchdogHooks hooks, QObject *parent = nullptr);

    /// The expiry handler of CheckTimer.
    void CheckTimerTimer();

private:
    void check();
    bool dataArrived() const;

    SensorLink &m_link;
    WatchdogHooks m_hooks;
};
