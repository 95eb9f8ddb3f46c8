// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindowView.h"
#include "SensorDetector.h"
#include "Watchdog.h"

#include <QObject>

class TFrmMain;

/// Detection, its view on the main window and the connection watchdog,
/// wired to the menu item Detect Sensor and to CheckTimer.
class DetectionServices : public QObject
{
    Q_OBJECT

public:
    DetectionServices(TFrmMain &window, const QString &startDirectory);

    SensorDetector &detector() { return m_detector; }
    MainWindowView &view() { return m_view; }
    Watchdog &watchdog() { return m_watchdog; }

    /// The re-read of the configuration pages: detection with SkipIdentify
    /// set or clear for the call.
    void reread(bool skipIdentify);

private:
    WatchdogHooks watchdogHooks();

    TFrmMain &m_window;
    MainWindowView m_view;
    SensorDetector m_detector;
    Watchdog m_watchdog;
};
