// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AutoSetupPoller.h"
#include "HealthPoller.h"

#include <QObject>

class AutoSetupPage;
class CommandReplies;
class GraphPage;
class HealthPage;
class ManualSetupPage;
class OptionMenus;
class ProductionPage;
class SensorDetector;
class TerminalPage;
struct Session;

/// The pages of the main window, typed, as the page switching needs them.
struct MainPages {
    GraphPage &graph;
    AutoSetupPage &autoSetup;
    HealthPage &health;
    ManualSetupPage &manual;
    TerminalPage &terminal;
    ProductionPage &production;
};

/// What happens when the user changes the page: the watchdog stopped and
/// restarted, the configuration read again for some pages, the production
/// notice, and the live poll loops of the Auto Setup and Health Check pages,
/// which run inside the change and own their stop flags.
class PageSwitcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int RereadDelayMs = 1000;
    static inline const QString ProductionNotice =
        QStringLiteral("Ensure sensor is connected and running. Place sensor in calibration jig. Click Calibrate.");

    PageSwitcher(Session &session, SensorDetector &detector, OptionMenus &layout, const MainPages &pages,
                 const CommandReplies &replies, QObject *parent = nullptr);

    /// The page control's change event, run after the active page changed
    /// by the user's hand. Each step asks which page is active when it is
    /// reached: a page change nested in one of its waits moves the rest on.
    void PageControl1Change();

    AutoSetupPoller &autoSetupPoller() { return m_autoSetupPoller; }
    HealthPoller &healthPoller() { return *m_healthPoller; }

private:
    Session &m_session;
    SensorDetector &m_detector;
    OptionMenus &m_layout;
    MainPages m_pages;
    AutoSetupPoller m_autoSetupPoller;
    HealthPoller *m_healthPoller = nullptr;
};
