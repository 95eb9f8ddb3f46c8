// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Detection.h"
#include "Watchdog.h"

#include <QObject>

class TFrmMain;

/// Detection and the connection watchdog, wired to the menu item Detect
/// Sensor and to the connection check's timer.
class DetectionServices : public QObject
{
    Q_OBJECT

public:
    explicit DetectionServices(TFrmMain &window);

    Detection &detection() { return m_detection; }
    Watchdog &watchdog() { return m_watchdog; }

private:
    Detection m_detection;
    Watchdog m_watchdog;
};
