// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainPages.h"

#include "AutoSetupPage.h"
#include "CompactTabStyle.h"
#include "ControlEffects.h"
#include "GraphPage.h"
#include "HealthPage.h"
#include "ManualSetupPage.h"
#include "PageControl.h"
#include "ProductionPage.h"
#include "TerminalPage.h"

#include <QTabBar>

// Creates the page control and its six pages, then passes each change of mode or identification on
// to the pages it concerns. Every page is a child of the control, which is a child of parent, so
// Qt deletes them and the members are plain pointers. Visibility, enabling and activation go
// through PageControl by page pointer, so a page must be added before it is hidden or made active.
MainPages::MainPages(Session &session, const MarkerPictures &pictures, QWidget &parent)
    : m_control(new PageControl(&parent))
{
    m_control->setObjectName(QStringLiteral("PageControl1"));
    // All six tabs, Production included, must fit the fixed window width
    // without scroll buttons.
    auto *tabStyle = new CompactTabStyle();
    // QWidget::setStyle does not take ownership, so the tab bar is made the parent to delete the
    // style with it.
    tabStyle->setParent(m_control->tabBar());
    m_control->tabBar()->setStyle(tabStyle);
    m_graph = new GraphPage(session, m_control);
    m_autoSetup = new AutoSetupPage(session, pictures, m_control);
    m_health = new HealthPage(session, m_control);
    m_manualSetup = new ManualSetupPage(session, m_control);
    m_terminal = new TerminalPage(session, m_control);
    m_production = new ProductionPage(session, m_control);
    m_control->addPage(m_graph, QStringLiteral("Graph Display"));
    m_control->addPage(m_autoSetup, QStringLiteral("Auto Setup"));
    m_control->addPage(m_health, QStringLiteral("Health Check"));
    m_control->addPage(m_manualSetup, QStringLiteral("Manual Setup"));
    m_control->addPage(m_terminal, QStringLiteral("Terminal"));
    m_control->addPage(m_production, QStringLiteral("Production"));
    // Matches setAdvancedMode(false), the state before anyone has chosen a mode.
    m_control->setPageVisible(m_production, false);
    m_control->setActivePage(m_graph);
}

// Compares pointers only. The graph page has no test of its own: it shares the last return with
// null and with any widget that is not one of these pages.
Page MainPages::pageId(const QWidget *page) const
{
    if (page == m_autoSetup)
        return Page::AutoSetup;
    if (page == m_health)
        return Page::HealthCheck;
    if (page == m_manualSetup)
        return Page::ManualSetup;
    if (page == m_terminal)
        return Page::Terminal;
    if (page == m_production)
        return Page::Production;
    return Page::GraphDisplay;
}

// Manual Setup, Terminal and Production are left as they are.
void MainPages::setSensorPagesEnabled(bool enabled)
{
    m_control->setPageEnabled(m_graph, enabled);
    m_control->setPageEnabled(m_autoSetup, enabled);
    m_control->setPageEnabled(m_health, enabled);
}

// An empty effect leaves its tab or panel unchanged; only a held value, true or false, is applied.
void MainPages::applyControlEffects(const ControlEffects &effects)
{
    if (effects.healthTabShown)
        m_control->setPageVisible(m_health, *effects.healthTabShown);
    if (effects.Panel19Enabled)
        m_health->Panel19()->setEnabled(*effects.Panel19Enabled);
    if (effects.Panel20Enabled)
        m_autoSetup->Panel20()->setEnabled(*effects.Panel20Enabled);
}

// Graph, Health and Production are not told of the access mode.
void MainPages::applyAccessMode(bool write)
{
    m_manualSetup->applyAccessMode(write);
    m_terminal->applyAccessMode(write);
    m_autoSetup->applyAccessMode(write);
}

// The terminal changes with the mode as well, so both calls belong together.
void MainPages::setAdvancedMode(bool advanced)
{
    m_control->setPageVisible(m_production, advanced);
    m_terminal->setAdvancedMode(advanced);
}

void MainPages::showManualReadout(const ConfigReadout &readout)
{
    m_manualSetup->showReadout(readout);
}
