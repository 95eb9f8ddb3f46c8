// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ConfigurationControls;
class TFrmMain;

/// Builds the configuration handlers on the main window's pages and menus.
/// The result is a child of the window.
ConfigurationControls *wireConfigurationControls(TFrmMain &window);
