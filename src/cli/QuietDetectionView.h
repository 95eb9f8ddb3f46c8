// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DetectionView.h"

/// Detection without a window: nothing to enable, caption or fill. The
/// console program reads what detection found from the sensor state.
class QuietDetectionView : public DetectionView
{
public:
    void setSensorPagesEnabled(bool) override {}
    void setRestoreEnabled(bool) override {}
    void setStatusMessage(const QString &) override {}
    void setCaption(const QString &) override {}
    void applyControlEffects(const ControlEffects &) override {}
    void enterReadOnlyMode() override {}
    void showReadout(const ConfigReadout &) override {}
};
