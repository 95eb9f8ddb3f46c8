// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SensorReader.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>

struct Session;

/// Detection and configuration read-out: asks the sensor who it is ("V")
/// and how it is configured ("C"), keeps the answers in the model and tells
/// the windows through it. Each step is awaited; the caller holds the link.
class Detection : public QObject, public SensorReader
{
    Q_OBJECT

public:
    static inline const QString FailedMessage = QStringLiteral("Interogation failed, check sensor connection.");
    static inline const QString DetectingMessage = QStringLiteral("Detecting sensor, please wait...");
    static constexpr std::chrono::milliseconds FailureDelay{500};
    /// Detect Sensor lets a graph run end before it detects.
    static constexpr std::chrono::milliseconds SettleDelay{500};

    explicit Detection(Session &session, QObject *parent = nullptr);

    /// The read-out, with the identity query unless skipIdentify. True when
    /// both replies came and were accepted: the link's CommsFailed is clear.
    /// The caller holds the link. A cancel ends it quietly (false).
    QCoro::Task<bool> InterrogateSensor(bool skipIdentify, StopToken stop = {});
    /// The menu item Detect Sensor, a user action of its own.
    QCoro::Task<> DetectSensor1Click();
    /// The first detection, from the splash window, while the model says
    /// start-up; a user action of its own.
    QCoro::Task<> startupDetection();
    QCoro::Task<bool> reread(bool skipIdentify, StopToken stop) override
    {
        return InterrogateSensor(skipIdentify, std::move(stop));
    }
    /// A successful detection's configuration becomes the restore point and
    /// the connection check is scheduled.
    void takeRestorePoint();

    /// The identity reply as delivered; false for the error reply.
    bool IDPktStringPacket(const QString &text);
    /// The configuration reply as delivered; false when it has no comma at
    /// position 5.
    bool ConfigStringPktStringPacket(const QString &text);

    /// The identification's one record, with the identity and the
    /// configuration the state holds: failure says why it failed.
    void reportIdentification(const QString &reply, const QString &failure);

private:
    QCoro::Task<> readOutFailed(bool skipIdentify, StopToken stop);

    Session &m_session;
};
