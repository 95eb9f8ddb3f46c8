// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Page.h"

class AutoSetupPage;
class GraphPage;
class HealthPage;
class ManualSetupPage;
class MarkerPictures;
class PageControl;
class ProductionPage;
class QWidget;
class TerminalPage;
struct ConfigReadout;
struct ControlEffects;
struct Session;

/// The main window's six pages on their page control, and what the mode,
/// the identification and the configuration change on them as a set.
class MainPages
{
public:
    /// The page control is a child of parent, with Graph Display active.
    MainPages(Session &session, const MarkerPictures &pictures, QWidget &parent);

    PageControl &control() const { return *m_control; }
    GraphPage &graph() const { return *m_graph; }
    AutoSetupPage &autoSetup() const { return *m_autoSetup; }
    HealthPage &health() const { return *m_health; }
    ManualSetupPage &manualSetup() const { return *m_manualSetup; }
    TerminalPage &terminal() const { return *m_terminal; }
    ProductionPage &production() const { return *m_production; }

    /// The page's place among the pages.
    Page pageId(const QWidget *page) const;
    /// The sensor pages' contents; their tabs stay selectable.
    void setSensorPagesEnabled(bool enabled);
    void applyControlEffects(const ControlEffects &effects);
    void applyAccessMode(bool write);
    /// Production is for the advanced mode only.
    void setAdvancedMode(bool advanced);
    /// The Manual Setup page's readout; the Auto Setup page's is shown by
    /// the caller, as its marker pictures may fail to load.
    void showManualReadout(const ConfigReadout &readout);

private:
    PageControl *m_control = nullptr;
    GraphPage *m_graph = nullptr;
    AutoSetupPage *m_autoSetup = nullptr;
    HealthPage *m_health = nullptr;
    ManualSetupPage *m_manualSetup = nullptr;
    TerminalPage *m_terminal = nullptr;
    ProductionPage *m_production = nullptr;
};
