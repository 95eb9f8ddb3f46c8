// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DetectionView.h"

#include <QString>

class AutoSetupPage;
class HealthPage;
class ManualSetupPage;
class QLabel;
class TFrmMain;

/// Shows detection's results on the main window and its pages.
class MainWindowView : public DetectionView
{
public:
    /// startDirectory holds the marker pictures.
    MainWindowView(TFrmMain &window, QString startDirectory);

    void setSensorPagesEnabled(bool enabled) override;
    void setRestoreEnabled(bool enabled) override;
    void setStatusMessage(const QString &text) override;
    void setCaption(const QString &caption) override;
    void applyControlEffects(const ControlEffects &effects) override;
    void enterReadOnlyMode() override;
    bool outputAsCount() const override;
    void showReadout(const ConfigReadout &readout) override;
    bool autoSetupActive() const override;

    /// The marker picture file, from the start-up directory or, when it is
    /// not there, from the program's own directory.
    QString picturePath(const QString &fileName) const;

private:
    ManualSetupPage &manualSetup() const;
    AutoSetupPage &autoSetup() const;
    void setMenuEnabled(const char *name, bool enabled);
    void setMenuChecked(const char *name, bool checked);
    void showMarker(QLabel *marker, const QString &fileName, const QString &hint);

    TFrmMain &m_window;
    QString m_startDirectory;
};
