// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct ConfigReadout;
struct ControlEffects;

/// What detection does to the windows. The main window implements it and
/// passes each call on to the page that owns the controls.
class DetectionView
{
public:
    virtual ~DetectionView() = default;

    /// The menu item AllowChanges and the pages Graph Display, Auto Setup and Health Check.
    virtual void setSensorPagesEnabled(bool enabled) = 0;
    /// The menu item Restore.
    virtual void setRestoreEnabled(bool enabled) = 0;
    /// The second status-bar panel.
    virtual void setStatusMessage(const QString &text) = 0;
    virtual void setCaption(const QString &caption) = 0;
    /// The type-dependent tabs, panels and menu items of an identification.
    virtual void applyControlEffects(const ControlEffects &effects) = 0;
    /// Unticks AllowChanges and applies read-only mode.
    virtual void enterReadOnlyMode() = 0;
    /// Fills every configuration control, tick and marker. Throws when a
    /// marker picture cannot be loaded.
    virtual void showReadout(const ConfigReadout &readout) = 0;
};
