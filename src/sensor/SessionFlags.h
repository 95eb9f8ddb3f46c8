// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Page.h"

#include <QString>

/// Flags and texts of the main window that keep the page loops, the writes
/// and the link users apart. Plain values on the user-interface thread.
struct SessionFlags {
    bool GraphRunning = false;
    bool AutoSetupStop = false;
    bool HealthStop = false;
    bool StrengthPaused = false;
    bool ProgrammingBusy = false;
    bool SwitchPollMode = false;
    bool PortChanging = false;
    bool SkipIdentify = false;
    bool StartingUp = true;
    bool Logging = false;

    /// The page the user sees. Kept by the main window as the page control
    /// changes; everything that asks "is the Auto Setup page active" reads it.
    Page ActivePage = Page::GraphDisplay;
    /// The tick of "&Output as count": a rotary sensor's serial output and
    /// switch points are shown in counts instead of degrees.
    bool OutputAsCount = false;

    /// The command being composed or last typed.
    QString CommandText;
    /// Replies collected by a debug poll.
    QString DebugText;
};
