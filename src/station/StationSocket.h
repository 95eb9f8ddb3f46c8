// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "BusyIndicator.h"
#include "PromptService.h"
#include "SensorSession.h"
#include "SocketState.h"
#include "StationPort.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

class SerialPort;

/// One socket of the station: its own sensor session on its own port, and
/// what its tile shows. A sensor plugged in is found by the session's watch
/// for the port and identified by itself; one pulled out leaves "no sensor".
/// Nothing here waits for the user: a run that gives no factor ends with its
/// reason on the tile, not with a message box.
class StationSocket : public QObject
{
    Q_OBJECT

public:
    /// The record detail that names the socket.
    static constexpr const char *PortKey = ActionRecord::PortKey;
    static inline const QString ClosedReason = QStringLiteral("the station was closed during the calibration");

    explicit StationSocket(StationPort port, QObject *parent = nullptr);
    /// port replaces the backend the port's name would make (tests, simulations).
    StationSocket(StationPort port, std::unique_ptr<SerialPort> backend, QObject *parent = nullptr);
    ~StationSocket() override;

    const StationPort &port() const { return m_port; }
    const SocketState &state() const { return m_state; }
    SensorSession &session() { return m_session; }

    void setInstallation(qint32 configOffset, double calFac);

    /// Opens the port and asks who is there; when nobody answers or the port
    /// is missing, the port is watched until a sensor is plugged in.
    QCoro::Task<> start();
    /// The production calibration of the sensor in the socket, when it can run.
    QCoro::Task<> calibrate();
    bool isCalibrating() const { return m_state.state() == SocketState::State::Calibrating; }
    /// Every activity cancelled at a safe step (a factor is written whole or
    /// not at all); the session ends.
    QCoro::Task<> close();

signals:
    /// Anything the tile shows changed.
    void changed();
    /// The sensor in the socket was identified (plugged in or at the start).
    void sensorIdentified();
    /// A calibration ended (passed, failed or aborted).
    void calibrationEnded(SocketState::Ending ending);
    /// An action on the sensor ended with this record, which names the socket.
    void recorded(const ActionRecord &record);

private:
    void connectSession();
    void showIdentified();
    void show(bool shownChanged);
    QCoro::Task<bool> identify();
    void recordUnsampled(const QString &reason);

    StationPort m_port;
    SilentPrompts m_prompts;
    NoBusyIndicator m_busy;
    SensorSession m_session{m_prompts, m_busy};
    SocketState m_state;
    int m_reportLines = 0;
    /// The running calibration has given its record.
    bool m_runRecorded = false;
};
