// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigurationWiring.h"

#include "AutoSetupPage.h"
#include "ConfigurationControls.h"
#include "DetectionServices.h"
#include "MainMenu.h"
#include "TFrmMain.h"

#include <QGroupBox>
#include <QLabel>

// Builds ConfigurationControls from the session, the detection and the two setup pages.
// DetectionServices must already exist.
ConfigurationControls *wireConfigurationControls(TFrmMain &window)
{
    AutoSetupPage &autoPage = window.autoSetupPage();
    // Filled by position, so this order must match the members of AutoSetupTwins; two neighbours
    // of one type could be swapped and still compile.
    const AutoSetupTwins twins{autoPage.topLimitRow(), autoPage.bottomLimitRow(), autoPage.dropoutRow(),
                               autoPage.MinSetPoint(), autoPage.MaxSetPoint(),    autoPage.SwitchClosed(),
                               autoPage.SwitchOpen(),  autoPage.GrpAutoSetup()};
    return new ConfigurationControls(window.session(), window.detection().detection(), window.manualSetupPage(), twins,
                                     window.menu().optionItems(), &window);
}
