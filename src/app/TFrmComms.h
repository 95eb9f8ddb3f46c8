// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDialog>

#include <chrono>

class PortHolder;
class QListWidget;
class QPushButton;
class SensorSession;

/// The port setup dialog ("Setup"): the available ports, listed once, and
/// "Set", which moves the application to the chosen port and detects the
/// sensor there. The dialog closes only when that detection succeeds.
///
/// Listing the ports asks the system for its serial devices, which takes
/// time; start-up lists them after the first detection has gone out, so the
/// sensor is not kept waiting for a list nobody can see yet.
class TFrmComms : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ListWidth = 121;
    static constexpr int ListHeight = 121;
    static constexpr int ButtonHeight = 33;
    static constexpr std::chrono::milliseconds PortSettle{100};

    TFrmComms(SensorSession &session, PortHolder &holder, QWidget *parent);

    /// Lists the available ports of the session's port, the one it holds
    /// included; only the first call lists them.
    void buildPortList();

    QListWidget *Comport() const { return m_comport; }
    QPushButton *SetComms() const { return m_setComms; }

    /// Menu Comms, Setup: the ports listed if they were not yet, the kept
    /// port's entry selected, the dialog shown modally.
    void SetupClick();
    /// Set: a user action on the link; the dialog closes once the sensor on
    /// the chosen port has been detected.
    QCoro::Task<> SetCommsClick();
    /// From Set until a detection on the new port succeeds: closing then
    /// does not keep the port.
    bool isPortChanging() const { return m_portChanging; }

private:
    void selectKeptPort();

    SensorSession &m_session;
    PortHolder &m_holder;
    QListWidget *m_comport = nullptr;
    QPushButton *m_setComms = nullptr;
    bool m_portChanging = false;
    bool m_listed = false;
};
