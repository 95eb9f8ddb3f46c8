// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "DayCounts.h"
#include "StationPort.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUuid>

#include <chrono>

#include <memory>
#include <vector>

class RecordStore;
class StationSocket;

/// The production station: a socket a port, each with its own session, all
/// calibrated together or one by one, every calibration recorded with the
/// socket's name, and the day's passed and failed counts of this station
/// read from the records. Window-free: the station window only shows it.
class Station : public QObject
{
    Q_OBJECT

public:
    /// The most sockets a station shows.
    static constexpr int MaxSockets = 16;

    /// store keeps the records and gives the counts; without one nothing is
    /// recorded and nothing counted.
    explicit Station(RecordStore *store = nullptr, QObject *parent = nullptr);
    ~Station() override;

    /// The installation's ConfigOffset and CalFac, for every socket present and to come.
    void setInstallation(qint32 configOffset, double calFac);

    /// One socket a port, in order; the first MaxSockets are taken. The
    /// sockets there before are closed first. Each new one starts looking
    /// for its sensor at once.
    QCoro::Task<> setPorts(QList<StationPort> ports);
    /// Adds a socket made by the caller (a simulated port) and starts it.
    StationSocket &addSocket(std::unique_ptr<StationSocket> socket);
    const std::vector<std::unique_ptr<StationSocket>> &sockets() const { return m_sockets; }
    QList<StationPort> ports() const;

    /// Starts the calibration of every ready sensor at once; how many started.
    int calibrateAll();
    /// Starts one socket's calibration, when its sensor can be calibrated.
    void calibrate(int index);
    bool isCalibrating() const;

    /// A sensor plugged in and identified is calibrated by itself.
    void setCalibrateOnPlugIn(bool on) { m_calibrateOnPlugIn = on; }
    bool calibratesOnPlugIn() const { return m_calibrateOnPlugIn; }

    const DayCounts &counts() const { return m_counts; }
    /// The station's name in the records; empty without a store.
    QString stationName() const;
    /// Reads the day's records again: at once when no read is under way,
    /// else once more RereadPause after it, for every call meanwhile.
    void refreshCounts();
    static constexpr std::chrono::milliseconds RereadPause{1000};
    /// How often the day's records are read for the runs of other programs.
    static constexpr std::chrono::milliseconds RecountInterval{10000};
    void setRecountInterval(std::chrono::milliseconds interval);

    /// Carries a task nobody awaits to its end; an error that escapes it is
    /// told by problem(), never lost.
    void carry(QCoro::Task<> task);

    /// Every calibration cancelled at a safe step, every session ended.
    QCoro::Task<> close();
    bool isClosed() const { return m_closed; }

signals:
    /// Something a socket's tile shows changed.
    void socketChanged(int index);
    /// The sockets were replaced.
    void socketsChanged();
    void countsChanged(const DayCounts &counts);
    /// The records cannot be kept, or something else went wrong where
    /// nobody waits for it: the operator must know.
    void problem(const QString &message);
    /// The day's records cannot be read, so the counts may be behind; empty
    /// once they have been read again.
    void countsProblem(const QString &message);

private:
    void keep(const ActionRecord &record);
    void recount();
    void readEnded();
    void startSocket(StationSocket &socket);
    QCoro::Task<> guarded(QCoro::Task<> task);

    RecordStore *m_store = nullptr;
    std::vector<std::unique_ptr<StationSocket>> m_sockets;
    qint32 m_configOffset = 0;
    double m_calFac = 1.0;
    bool m_calibrateOnPlugIn = false;
    bool m_closed = false;
    DayCounts m_counts;
    /// The day's calibrations as last read, and those kept since by this
    /// station, which the read may not hold yet; the same record once.
    QHash<QUuid, ActionRecord> m_read;
    QHash<QUuid, ActionRecord> m_kept;
    quint64 m_readTicket = 0;
    bool m_reading = false;
    bool m_readAgain = false;
    /// The last read failed and said so.
    bool m_countsUnread = false;
    QTimer m_reread;
    QTimer m_recount;
};
