// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Detection.h"
#include "Reconnector.h"
#include "Watchdog.h"

#include <QObject>

class TFrmMain;

/// Detection, the connection watchdog and the watch for a port that went
/// away, wired to the menu items Detect Sensor and Reconnect automatically
/// and to the connection check's timer.
class DetectionServices : public QObject
{
    Q_OBJECT

public:
    explicit DetectionServices(TFrmMain &window);

    Detection &detection() { return m_detection; }
    Watchdog &watchdog() { return m_watchdog; }
    Reconnector &reconnector() { return m_reconnector; }

private:
    Detection m_detection;
    Watchdog m_watchdog;
    Reconnector m_reconnector;
};
