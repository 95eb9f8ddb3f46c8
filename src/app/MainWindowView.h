// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DetectionView.h"

class TFrmMain;

/// Shows detection's results on the main window: the window's own parts
/// (caption, status bar, menu, tabs) here, the rest by the pages themselves.
class MainWindowView : public DetectionView
{
public:
    explicit MainWindowView(TFrmMain &window);

    void setSensorPagesEnabled(bool enabled) override;
    void setRestoreEnabled(bool enabled) override;
    void setStatusMessage(const QString &text) override;
    void setCaption(const QString &caption) override;
    void applyControlEffects(const ControlEffects &effects) override;
    void enterReadOnlyMode() override;
    void showReadout(const ConfigReadout &readout) override;

private:
    TFrmMain &m_window;
};
