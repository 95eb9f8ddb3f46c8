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
    explicit DetectionServices(TFrmMain &window);

    SensorDetector &detector() { return m_detector; }
    MainWindowView &view() { return m_view; }
    Watchdog &watchdog() { return m_watchdog; }

private:
    WatchdogHooks watchdogHooks();

    TFrmMain &m_window;
    MainWindowView m_view;
    SensorDetector m_detector;
    Watchdog m_watchdog;
};
