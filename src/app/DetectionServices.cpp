// SPDX-License-Identifier: GPL-3.0-or-later
#include "DetectionServices.h"

#include "HandlerGuard.h"
#include "MainMenu.h"
#include "TFrmMain.h"

#include <QAction>

// Constructs the detection first, as the watchdog and the reconnector are both given it, then runs
// a guarded detection each time Detect Sensor is triggered.
DetectionServices::DetectionServices(TFrmMain &window)
    : QObject(&window)
    , m_detection(window.session())
    , m_watchdog(window.session(), m_detection)
    , m_reconnector(window.session(), m_detection)
{
    connect(window.menu().DetectSensor1(), &QAction::triggered, this,
            [this, &window] { runGuarded(window.prompts(), m_detection.DetectSensor1Click()); });
}
