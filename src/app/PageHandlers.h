// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

class AutoSetupHandlers;
class AutoSetupLiveView;
class ConfigurationControls;
class ConfigurationFiles;
class GraphDisplay;
class HealthView;
class MainMenu;
class MainPages;
class ProductionCalibration;
class QWidget;
class SensorSession;
class TerminalHandlers;
class TerminalLog;

/// What stands between the main window's pages and its session: the
/// handlers of the pages' controls and the views that draw what the
/// session's activities publish. They refer to the session and the pages,
/// so they go before either.
class PageHandlers
{
public:
    PageHandlers(SensorSession &session, MainPages &pages, MainMenu &menu, TerminalLog &log,
                 std::function<void(const QString &)> statusText, QWidget &window);
    ~PageHandlers();

    ConfigurationControls &configuration() const { return *m_configuration; }
    TerminalHandlers &terminal() const { return *m_terminal; }
    ProductionCalibration &production() const { return *m_production; }
    GraphDisplay &graph() const { return *m_graph; }
    AutoSetupLiveView &autoSetupView() const { return *m_autoSetupView; }
    HealthView &healthView() const { return *m_healthView; }
    AutoSetupHandlers &autoSetup() const { return *m_autoSetup; }
    ConfigurationFiles &configurationFiles() const { return *m_configurationFiles; }

private:
    // In the order they are built; each may refer to those before it.
    std::unique_ptr<ConfigurationControls> m_configuration;
    std::unique_ptr<TerminalHandlers> m_terminal;
    std::unique_ptr<ProductionCalibration> m_production;
    std::unique_ptr<GraphDisplay> m_graph;
    std::unique_ptr<AutoSetupLiveView> m_autoSetupView;
    std::unique_ptr<HealthView> m_healthView;
    std::unique_ptr<AutoSetupHandlers> m_autoSetup;
    std::unique_ptr<ConfigurationFiles> m_configurationFiles;
};
