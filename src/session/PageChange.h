// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AutoSetupPoller.h"
#include "HealthPoller.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>

class AutoSetupPage;
class Detection;
class GraphPage;
class HealthPage;
class ManualSetupPage;
class OptionMenus;
class ProductionPage;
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
/// notice, and the live poll loops of the Auto Setup and Health Check pages.
/// A page change is a user action on the link; a later one supersedes it,
/// and it ends at its next step.
class PageSwitcher : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds RereadDelay{1000};
    static inline const QString ProductionNotice =
        QStringLiteral("Ensure sensor is connected and running. Place sensor in calibration jig. Click Calibrate.");

    PageSwitcher(Session &session, Detection &detection, OptionMenus &layout, const MainPages &pages,
                 QObject *parent = nullptr);

    /// The page control's change event, run after the active page changed
    /// by the user's hand. Each step asks which page is active when it is
    /// reached.
    QCoro::Task<> PageControl1Change();

    /// The active page's live poll, when it has one and it may run (a poll
    /// resumed after the port came back).
    void startLivePoll();

    AutoSetupPoller &autoSetupPoller() { return m_autoSetupPoller; }
    HealthPoller &healthPoller() { return *m_healthPoller; }

private:
    Session &m_session;
    Detection &m_detection;
    OptionMenus &m_layout;
    MainPages m_pages;
    AutoSetupPoller m_autoSetupPoller;
    HealthPoller *m_healthPoller = nullptr;
};
