// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDialog>

#include <chrono>

class PortHolder;
class QLineEdit;
class QListWidget;
class QPushButton;
class SensorSession;

/// The port setup dialog ("Setup"): the available ports, listed once, and
/// "Set", which moves the application to the chosen port and detects the
/// sensor there. The dialog closes only when that detection succeeds.
///
/// A port of a serial device server is entered by its name
/// ("rfc2217://HOST:PORT", "socket://HOST:PORT") in the entry under the
/// list: Set gives it a port number of its own, kept in the settings as
/// "Ports/COMn" (the number it already has there, if any), lists and
/// selects that port, and moves to it as to any other. A server that
/// refuses or cannot be reached is told as a port that will not open, with
/// the reason; the port is then waited for as a lost one until the server
/// answers or another port is set.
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
    static constexpr int EntryWidth = 240;

    TFrmComms(SensorSession &session, PortHolder &holder, QWidget *parent);

    /// Lists the available ports of the session's port, the one it holds
    /// included; only the first call lists them.
    void buildPortList();

    QListWidget *Comport() const { return m_comport; }
    QPushButton *SetComms() const { return m_setComms; }
    /// The network port entry.
    QLineEdit *EdNetworkPort() const { return m_networkPort; }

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
    /// The entry's network port, numbered, listed and selected; false when
    /// it is not one (the user has been told why).
    bool takeNetworkPort();
    void selectPort(int n);

    SensorSession &m_session;
    PortHolder &m_holder;
    QListWidget *m_comport = nullptr;
    QPushButton *m_setComms = nullptr;
    QLineEdit *m_networkPort = nullptr;
    bool m_portChanging = false;
    bool m_listed = false;
};
