// SPDX-License-Identifier: GPL-3.0-or-later
#include "DetectionServices.h"

#include "HandlerGuard.h"
#include "TFrmMain.h"

#include <QAction>

DetectionServices::DetectionServices(TFrmMain &window, const QString &startDirectory)
    : QObject(&window)
    , m_window(window)
    , m_view(window, startDirectory)
    , m_detector(window.session(), m_view)
    , m_watchdog(window.link(), watchdogHooks())
{
    if (QAction *detect = window.menuItem(QStringLiteral("DetectSensor1"))) {
        connect(detect, &QAction::triggered, this, [this] {
            runGuarded(m_window.prompts(), [this] { m_detector.DetectSensor1Click(); });
        });
    }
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

void DetectionServices::reread(bool skipIdentify)
{
    SessionFlags &flags = m_window.flags();
    const bool previous = flags.SkipIdentify;
    flags.SkipIdentify = skipIdentify;
    try {
        m_detector.InterrogateSensor();
    } catch (...) {
        flags.SkipIdentify = previous;
        throw;
    }
    flags.SkipIdentify = previous;
}
