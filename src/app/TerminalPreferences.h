// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class AppSettings;
class QObject;
class TerminalControls;
class TerminalPage;

/// The terminal as the user left it: its view (time stamps, hexadecimal)
/// and the commands to recall come back at the next start.
namespace TerminalPreferences {

/// Keeps the view and the recalled commands in the settings as they
/// change; settings may give none (a window closing).
void follow(TerminalPage &page, TerminalControls &controls, std::function<AppSettings *()> settings,
            QObject *context);
/// Restores what the settings kept.
void restore(TerminalPage &page, TerminalControls &controls, AppSettings &settings);

} // namespace TerminalPreferences
