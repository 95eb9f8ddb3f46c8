// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DeviceLink.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class PtyServer;
class SimSensor;
struct SimOptions;

/// Plugs the served sensor in and out, as a hand with a USB adapter would.
/// Every plug-in is a new pseudo-terminal; every unplug hangs up the one
/// before. Keeps the stable link (when asked) pointing at the device that
/// is plugged in and removes it while none is, unplugs on a cycle, plugs in
/// again after a while, and makes the sensor plugged in after an unplug
/// another one when the options say so.
class PtyPlugger : public QObject
{
    Q_OBJECT

public:
    /// Takes the link, the cycle, the re-plug's sensor and the logging from options.
    PtyPlugger(PtyServer &server, SimSensor &sensor, const SimOptions &options, QObject *parent = nullptr);
    /// Removes the link.
    ~PtyPlugger() override;

    /// The first plug-in; false with errorString() when the pseudo-terminal
    /// or the link cannot be made.
    bool start();
    QString errorString() const { return m_error; }

    /// Unplugs now; nothing while unplugged.
    void unplug();
    /// Plugs in now, as the re-plug's sensor; nothing while plugged in.
    void plugIn();

private:
    bool plugInDevice();
    void note(const QString &text) const;
    void warn(const QString &text) const;

    PtyServer &m_server;
    SimSensor &m_sensor;
    std::unique_ptr<DeviceLink> m_link;
    std::optional<int> m_unplugEveryMs;
    std::optional<int> m_replugAfterMs;
    QByteArray m_replugType;
    QByteArray m_replugId;
    bool m_log = false;
    QString m_error;
    QTimer m_unplugTimer;
    QTimer m_plugInTimer;
};
