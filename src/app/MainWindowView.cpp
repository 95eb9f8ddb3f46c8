// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowView.h"

#include "AutoSetupPage.h"
#include "GraphPage.h"
#include "ConfigReadout.h"
#include "ControlEffects.h"
#include "HealthPage.h"
#include "MainMenu.h"
#include "ManualSetupPage.h"
#include "PageControl.h"
#include "TFrmMain.h"

#include <QAction>
#include <QFrame>

// Carries detection's results to the window's menu, tabs, status bar and pages. It keeps no state
// besides the window reference, so the window must outlive it, and each call takes effect at once.
// Detection reaches it through the DetectionView interface.
MainWindowView::MainWindowView(TFrmMain &window)
    : m_window(window)
{
}

void MainWindowView::setSensorPagesEnabled(bool enabled)
{
    m_window.menu().AllowChanges()->setEnabled(enabled);
    PageControl &pages = m_window.pageControl();
    // The contents only: the tabs stay selectable and the active page stays.
    pages.setPageEnabled(&m_window.graphPage(), enabled);
    pages.setPageEnabled(&m_window.autoSetupPage(), enabled);
    pages.setPageEnabled(&m_window.healthPage(), enabled);
}

void MainWindowView::setRestoreEnabled(bool enabled)
{
    m_window.menu().RestoreSettings()->setEnabled(enabled);
}

void MainWindowView::setStatusMessage(const QString &text)
{
    m_window.setStatusPanelText(1, text);
}

void MainWindowView::setCaption(const QString &caption)
{
    m_window.setWindowTitle(caption);
}

// Each dereferenced field is tested for presence, not for its value: an empty one leaves the
// control as it was, while one holding false disables or hides it.
void MainWindowView::applyControlEffects(const ControlEffects &effects)
{
    MainMenu &menu = m_window.menu();
    if (effects.healthTabShown)
        m_window.pageControl().setPageVisible(&m_window.healthPage(), *effects.healthTabShown);
    if (effects.Panel19Enabled)
        m_window.healthPage().Panel19()->setEnabled(*effects.Panel19Enabled);
    if (effects.Panel20Enabled)
        m_window.autoSetupPage().Panel20()->setEnabled(*effects.Panel20Enabled);
    if (effects.Outputascount1Enabled)
        menu.Outputascount1()->setEnabled(*effects.Outputascount1Enabled);
    if (effects.PWM250Hz1Enabled)
        menu.PWM250Hz1()->setEnabled(*effects.PWM250Hz1Enabled);
    if (effects.PWM1kHz1Enabled)
        menu.PWM1kHz1()->setEnabled(*effects.PWM1kHz1Enabled);
    // Works one way only: true disables the item, false leaves it alone and does not enable it
    // again.
    if (effects.Vee1Disabled)
        menu.Vee1()->setEnabled(false);
}

void MainWindowView::enterReadOnlyMode()
{
    // Unticking by code does not emit triggered, so the access mode is applied by its own call
    // below.
    m_window.menu().AllowChanges()->setChecked(false);
    m_window.ApplyAccessMode(false);
}

// One readout feeds the menu and both setup pages, which keeps them showing the same sensor state.
void MainWindowView::showReadout(const ConfigReadout &readout)
{
    m_window.menu().showOptionTicks(readout.ticks);
    m_window.manualSetupPage().showReadout(readout);
    m_window.autoSetupPage().showReadout(readout);
}
