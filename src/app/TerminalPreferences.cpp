// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalPreferences.h"

#include "AppSettings.h"
#include "TerminalControls.h"
#include "TerminalPage.h"

#include <QObject>

namespace TerminalPreferences {

// The settings are asked for again at each change, so a store opened or replaced after this call
// is still used; both connections end with context.
void follow(TerminalPage &page, TerminalControls &controls, std::function<AppSettings *()> settings,
            QObject *context)
{
    QObject::connect(&page, &TerminalPage::viewChanged, context, [settings](const TerminalHistory::View &view) {
        if (AppSettings *kept = settings())
            kept->setTerminalView(view.timestamps, view.hexadecimal);
    });
    // The getter is moved only here, after the first connection has taken its own copy.
    QObject::connect(&controls, &TerminalControls::recallChanged, context,
                     [settings = std::move(settings)](const QStringList &commands) {
                         if (AppSettings *kept = settings())
                             kept->setTerminalCommands(commands);
                     });
}

// The main window calls follow first, so a change signal raised here would write the restored
// values back.
void restore(TerminalPage &page, TerminalControls &controls, AppSettings &settings)
{
    page.setView({settings.terminalTimestamps(), settings.terminalHexadecimal()});
    controls.setRecalledCommands(settings.terminalCommands());
}

} // namespace TerminalPreferences
