// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "Receiver.h"
#include "SensorReader.h"

class DetectionView;
struct Session;

/// Detection and configuration read-out: asks the sensor who it is ("V")
/// and how it is configured ("C"), keeps the answers in the sensor state and
/// shows them through the view. Runs inside the caller's handler and waits on
/// the link, so other handlers run while it waits.
class SensorDetector : public QObject, public SensorReader
{
    Q_OBJECT

public:
    static inline const QString FailedMessage =
        QStringLiteral("Interogation failed, check sensor connection.");
    static inline const QString DetectingMessage = QStringLiteral("Detecting sensor, please wait...");

    SensorDetector(Session &session, DetectionView &view, QObject *parent = nullptr);

    /// Detection, with the identity query unless SkipIdentify is set. The
    /// outcome is CommsFailed and the filled controls.
    void InterrogateSensor();
    /// The menu item Detect Sensor.
    void DetectSensor1Click();
    /// The first detection, from the splash window, while StartingUp is set.
    void startupDetection();
    /// Reads the sensor again after a write or on a page change: detection
    /// with SkipIdentify set for the call when skipIdentify (configuration
    /// only), and as it stood otherwise.
    void reread(bool skipIdentify) override;

    void IDPktStringPacket(const QString &text);
    void ConfigStringPktStringPacket(const QString &text);

private:
    void onPacket(Receiver receiver, const QByteArray &text);
    void readOutFailed();
    /// Detection succeeded: the configuration becomes the restore point and
    /// the watchdog gets its check.
    void takeRestorePoint();

    Session &m_session;
    DetectionView &m_view;
};
