// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainMenu;
class PromptService;
class QWidget;

/// The Help menu's items: About shows the About box over window; Contents
/// has no help file to open and stays disabled; User Guide opens the guide
/// installed with the program in the desktop's browser.
namespace HelpMenu {

void connect(const MainMenu &menu, PromptService &prompts, QWidget &window);

} // namespace HelpMenu
