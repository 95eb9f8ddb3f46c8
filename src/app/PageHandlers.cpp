// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageHandlers.h"

#include "AutoSetupHandlers.h"
#include "AutoSetupLiveView.h"
#include "AutoSetupPage.h"
#include "ConfigurationControls.h"
#include "ConfigurationFiles.h"
#include "GraphDisplay.h"
#include "HealthView.h"
#include "MainMenu.h"
#include "MainPages.h"
#include "ProductionCalibration.h"
#include "SensorSession.h"
#include "TerminalHandlers.h"

// Builds the handlers and views that join the pages to the session, in an order set by what each
// one needs. The Auto Setup handlers come after the live view and the configuration controls,
// because they take a reference to the first and the writer of the second. Some parts are given
// the whole SensorSession, others only the Session inside it. The menu goes to the configuration
// controls as optionItems() and to the configuration files whole.
PageHandlers::PageHandlers(SensorSession &session, MainPages &pages, MainMenu &menu, TerminalLog &log,
                           std::function<void(const QString &)> statusText, QWidget &window)
{
    Session &parts = session.parts();
    AutoSetupPage &autoSetup = pages.autoSetup();
    // Before any page is shown, so the Manual Setup page's first show is seen.
    const AutoSetupTwins twins{autoSetup.topLimitRow(),  autoSetup.bottomLimitRow(), autoSetup.dropoutRow(),
                               autoSetup.MinSetPoint(),  autoSetup.MaxSetPoint(),    autoSetup.SwitchClosed(),
                               autoSetup.SwitchOpen(),   autoSetup.GrpAutoSetup()};
    m_configuration = std::make_unique<ConfigurationControls>(session, pages.manualSetup(), twins, menu.optionItems());
    m_terminal = std::make_unique<TerminalHandlers>(session, pages.terminal(), log, std::move(statusText));
    m_production = std::make_unique<ProductionCalibration>(session, pages.production());
    m_graph = std::make_unique<GraphDisplay>(session, pages.graph());
    m_autoSetupView = std::make_unique<AutoSetupLiveView>(parts, autoSetup);
    m_healthView = std::make_unique<HealthView>(parts, session.healthPoll(), pages.health());
    m_autoSetup = std::make_unique<AutoSetupHandlers>(parts, autoSetup, *m_autoSetupView, m_configuration->writer());
    m_configurationFiles = std::make_unique<ConfigurationFiles>(session, menu, window);
}

// Defined here because unique_ptr needs the complete types to delete them. Members go in reverse
// order, so the Auto Setup handlers go before the view they refer to.
PageHandlers::~PageHandlers() = default;
