// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigurationWiring.h"

#include "AutoSetupPage.h"
#include "ConfigurationControls.h"
#include "DetectionServices.h"
#include "ManualSetupPage.h"
#include "TFrmMain.h"

#include <QGroupBox>
#include <QLabel>

ConfigurationControls *wireConfigurationControls(TFrmMain &window)
{
    auto &manual = *static_cast<ManualSetupPage *>(window.page(QStringLiteral("TabSheet4")));
    auto &autoPage = *static_cast<AutoSetupPage *>(window.page(QStringLiteral("TabAutoSet")));

    const AutoSetupTwins twins{autoPage.topLimitRow(), autoPage.bottomLimitRow(), autoPage.dropoutRow(),
                               autoPage.MinSetPoint(), autoPage.MaxSetPoint(),    autoPage.SwitchClosed(),
                               autoPage.SwitchOpen(),  autoPage.GrpAutoSetup()};

    auto item = [&window](const char *name) { return window.menuItem(QString::fromLatin1(name)); };
    OptionMenuItems menu;
    menu.AnalogNormal1 = item("AnalogNormal1");
    menu.PWM250Hz1 = item("PWM250Hz1");
    menu.PWM1kHz1 = item("PWM1kHz1");
    menu.Vee1 = item("Vee1");
    menu.Reverse1 = item("Reverse1");
    menu.StickyPosition1 = item("StickyPosition1");
    menu.Outputascount1 = item("Outputascount1");
    menu.Default11 = item("Default11");
    menu.Default01 = item("Default01");
    menu.StickySwitch1 = item("StickySwitch1");
    menu.ReverseSwitch1 = item("ReverseSwitch1");
    menu.RestoreSettings = item("RestoreSettings");
    menu.Program1 = item("Program1");

    TFrmMain *w = &window;
    auto isActive = [w](const char *name) {
        return [w, name] { return w->activePage() == w->page(QString::fromLatin1(name)); };
    };
    PageQueries pages;
    pages.manualSetupActive = isActive("TabSheet4");
    pages.autoSetupActive = isActive("TabAutoSet");
    pages.terminalActive = isActive("TabSheet5");
    pages.reread = [w](bool skipIdentify) { w->detection().reread(skipIdentify); };

    return new ConfigurationControls(window.session(), manual, twins, menu, pages, &window);
}
