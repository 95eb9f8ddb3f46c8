// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDialog>

#include <chrono>

class QListWidget;
class QPushButton;
class TFrmMain;

/// The port setup dialog ("Setup"): the available ports, listed once when
/// the dialog is built after the main window opened its port, and "Set",
/// which moves the application to the chosen port and detects the sensor
/// there. The dialog closes only when that detection succeeds.
class TFrmComms : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ListWidth = 121;
    static constexpr int ListHeight = 121;
    static constexpr int ButtonHeight = 33;
    static constexpr std::chrono::milliseconds PortSettle{100};

    /// Builds the port list from the main window's port, which must be open.
    explicit TFrmComms(TFrmMain &window);

    QListWidget *Comport() const { return m_comport; }
    QPushButton *SetComms() const { return m_setComms; }

    /// Menu Comms, Setup: the kept port's entry selected, the dialog shown
    /// modally; the window's event loop goes on meanwhile.
    void SetupClick();
    /// Set: a user action on the link; the dialog closes once the sensor on
    /// the chosen port has been detected.
    QCoro::Task<> SetCommsClick();
    /// From Set until a detection on the new port succeeds: closing then
    /// does not keep the port.
    bool isPortChanging() const { return m_portChanging; }

private:
    void buildPortList();
    void selectKeptPort();

    TFrmMain &m_window;
    QListWidget *m_comport = nullptr;
    QPushButton *m_setComms = nullptr;
    bool m_portChanging = false;
};
