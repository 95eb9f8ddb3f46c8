// SPDX-License-Identifier: GPL-3.0-or-later
#include "DetectionServices.h"

#include "HandlerGuard.h"
#include "MainMenu.h"
#include "TFrmMain.h"

#include <QAction>

DetectionServices::DetectionServices(TFrmMain &window)
    : QObject(&window)
    , m_window(window)
    , m_view(window)
    , m_detector(window.session(), m_view)
    , m_watchdog(window.link(), watchdogHooks())
{
    connect(window.menu().DetectSensor1(), &QAction::triggered, this,
            [this] { runGuarded(m_window.prompts(), [this] { m_detector.DetectSensor1Click(); }); });
}

WatchdogHooks DetectionServices::watchdogHooks()
{
    WatchdogHooks hooks;
    hooks.showMessage = [this](const QString &text, const QString &title) {
        m_window.prompts().message(text, title);
    };
    hooks.enterReadOnly = [this] { m_view.enterReadOnlyMode(); };
    hooks.sensorId = [this] { return m_window.state().Identity.SensorId; };
    hooks.interrogateSensor = [this] { m_detector.InterrogateSensor(); };
    hooks.onNewSensor = [this] { m_window.state().RestoreText = m_window.state().ConfigText; };
    hooks.reportError = [this](const QString &text) { m_window.prompts().errorReport(text); };
    return hooks;
}
