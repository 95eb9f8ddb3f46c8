// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StationPort.h"

#include <QCoroTask>
#include <QList>
#include <QSettings>
#include <QWidget>

#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordStore;
class Station;
class StationTile;
struct DayCounts;

/// The production station window: one tile a socket, Calibrate All, the
/// day's counts and the ports, which are kept in the setting Station/Ports.
/// Closing cancels every calibration at a safe step and ends the sessions
/// before the window goes.
class TFrmStation : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *PortsKey = "Station/Ports";
    static constexpr const char *CalibrateOnPlugInKey = "Station/CalibrateOnPlugIn";
    static inline const QString TitlePrefix = QStringLiteral("VerroLink Station");

    /// The records go to store, which the window keeps until its station
    /// has ended; without one nothing is recorded or counted.
    explicit TFrmStation(std::unique_ptr<RecordStore> store, QWidget *parent = nullptr);
    ~TFrmStation() override;

    Station &station() { return *m_station; }
    /// The ports: those given, else the setting Station/Ports; an empty list
    /// leaves the station without sockets until ports are entered.
    void usePorts(const QList<StationPort> &ports);
    /// The setting Station/Ports.
    static QList<StationPort> storedPorts();

    /// A line the operator must read, below the tiles.
    void showProblem(const QString &message);

    /// The window is gone once this is true.
    bool isClosing() const { return m_closing; }

signals:
    /// The sessions have ended and the window is closed.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BtnCalibrateAllClick();
    void BtnApplyPortsClick();
    void CbCalibrateOnPlugInClick(bool checked);
    void rebuildTiles();
    void showSocket(int index);
    void showCalibrateAll();
    void showCounts(const DayCounts &counts);
    QCoro::Task<> applyPorts(QList<StationPort> ports);
    QCoro::Task<> closeStation();

    // The store outlives the station, whose last records it takes.
    std::unique_ptr<RecordStore> m_store;
    std::unique_ptr<Station> m_station;
    QSettings m_settings;
    QLineEdit *m_ports = nullptr;
    QPushButton *m_applyPorts = nullptr;
    QCheckBox *m_calibrateOnPlugIn = nullptr;
    QPushButton *m_calibrateAll = nullptr;
    QLabel *m_counts = nullptr;
    QLabel *m_problem = nullptr;
    QLabel *m_countsProblem = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<StationTile *> m_tiles;
    bool m_applying = false;
    bool m_closing = false;
    bool m_closed = false;
};
