// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// What the port setup dialog needs of the window that shows the port: the
/// port kept for the settings, the status bar's port panel, and the page a
/// port change ends on.
class PortHolder
{
public:
    virtual ~PortHolder() = default;

    /// The port read from the settings or found by probing; the dialog
    /// preselects it, and Set keeps the one chosen.
    virtual int keptPortNumber() const = 0;
    virtual void setKeptPortNumber(int n) = 0;
    /// The port's settings in the first status-bar panel.
    virtual void ShowPortSettings() = 0;
    /// A port change ends on the Graph Display page.
    virtual void showGraphDisplay() = 0;
};
