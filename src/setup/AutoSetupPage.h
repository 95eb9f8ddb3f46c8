// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputLimitRow.h"

#include <QString>
#include <QWidget>

class ImageBox;
class MarkerPictures;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;
class VoltsEntry;
struct ConfigReadout;
struct Session;

/// The "Auto Setup" page (TabAutoSet): the live position bar with its
/// markers, the capture and programming buttons and the twins of the
/// output-limit rows. The page fills its controls from a read-out; the
/// handlers are wired by their owners through the getters below.
class AutoSetupPage : public QWidget
{
    Q_OBJECT

public:
    /// Where SimBar's left edge lies inside its group; markers are placed
    /// from it.
    static constexpr int BarLeft = 16;
    static constexpr int BarWidth = 440;
    static constexpr int BarHeight = 41;
    static constexpr int MarkerSize = 16;
    static inline const QString AutoSetupCaption =
        QStringLiteral("Analogue/PWM Output (Changes to these parameters will invalidate 'Auto Setup' calibration)");

    /// pictures holds the switch-point marker pictures.
    AutoSetupPage(Session &session, const MarkerPictures &pictures, QWidget *parent = nullptr);

    /// Fills the output-limit twins and the switch-point markers from a
    /// configuration read-out. Throws when a marker picture cannot be read;
    /// the limits are shown by then.
    void showReadout(const ConfigReadout &readout);
    /// Write mode enables the set-point buttons, the output limits and
    /// "Program Sensor".
    void applyAccessMode(bool write);
    /// Whether write mode was last applied to the page.
    bool writeMode() const { return m_writeMode; }

    QFrame *Panel20() const { return m_panel20; }
    QGroupBox *adjustedSettingsGroup() const { return m_adjustedGroup; }
    ImageBox *SimBar() const { return m_simBar; }
    QLabel *Label27() const { return m_label27; }
    QLabel *Label28() const { return m_label28; }
    QLabel *Label29() const { return m_label29; }
    QLabel *MinSetPoint() const { return m_minSetPoint; }
    QLabel *MaxSetPoint() const { return m_maxSetPoint; }
    QLabel *SwitchClosed() const { return m_switchClosed; }
    QLabel *SwitchOpen() const { return m_switchOpen; }

    QFrame *Panel32() const { return m_panel32; }
    QPushButton *BtnSetMin() const { return m_btnSetMin; }
    QPushButton *BtnSetMax() const { return m_btnSetMax; }
    QPushButton *BtnClosedSwitchPoint() const { return m_btnClosedSwitchPoint; }
    QPushButton *BtnOpenSwitchPoint() const { return m_btnOpenSwitchPoint; }
    QPushButton *BtnProgram() const { return m_btnProgram; }
    QPushButton *Button1() const { return m_button1; }

    QGroupBox *GrpAutoSetup() const { return m_grpAutoSetup; }
    /// The heading of GrpAutoSetup, AutoSetupCaption.
    QLabel *grpAutoSetupCaption() const { return m_grpAutoSetupCaption; }
    const OutputLimitRow &topLimitRow() const { return m_top; }
    const OutputLimitRow &bottomLimitRow() const { return m_bottom; }
    const OutputLimitRow &dropoutRow() const { return m_dropout; }
    QLabel *LaAnTop2() const { return m_top.voltsLabel; }
    VoltsEntry *EdAnTop2() const { return m_top.voltsEntry; }
    QLabel *LaPwmTop2() const { return m_top.percentLabel; }
    QLineEdit *EdPwmTop2() const { return m_top.percentEntry; }
    UpDown *UdPwmTop2() const { return m_top.percentUpDown; }
    QPushButton *BtnSetTop() const { return m_top.setButton; }
    QLabel *LaAnBot2() const { return m_bottom.voltsLabel; }
    VoltsEntry *EdAnBot2() const { return m_bottom.voltsEntry; }
    QLabel *LaPwmBot2() const { return m_bottom.percentLabel; }
    QLineEdit *EdPwmBot2() const { return m_bottom.percentEntry; }
    UpDown *UdPwmBot2() const { return m_bottom.percentUpDown; }
    QPushButton *BtnSetBot() const { return m_bottom.setButton; }
    QLabel *LaAnDrop2() const { return m_dropout.voltsLabel; }
    VoltsEntry *EdAnDrop2() const { return m_dropout.voltsEntry; }
    QLabel *LaPwmDrop2() const { return m_dropout.percentLabel; }
    QLineEdit *EdPwmDrop2() const { return m_dropout.percentEntry; }
    UpDown *UdPwmDrop2() const { return m_dropout.percentUpDown; }
    QPushButton *BtnSetDrop() const { return m_dropout.setButton; }

private:
    QGroupBox *buildAdjustedGroup(QWidget *parent);
    QWidget *buildButtons(QWidget *parent);
    QGroupBox *buildLimitGroup(QWidget *parent);
    QLabel *makeMarker(QWidget *track, const QString &name, const QString &hint, int top, bool pointsDown);

    Session &m_session;
    const MarkerPictures &m_pictures;
    bool m_writeMode = false;

    QFrame *m_panel20 = nullptr;
    QGroupBox *m_adjustedGroup = nullptr;
    ImageBox *m_simBar = nullptr;
    QLabel *m_label27 = nullptr;
    QLabel *m_label28 = nullptr;
    QLabel *m_label29 = nullptr;
    QLabel *m_minSetPoint = nullptr;
    QLabel *m_maxSetPoint = nullptr;
    QLabel *m_switchClosed = nullptr;
    QLabel *m_switchOpen = nullptr;

    QFrame *m_panel32 = nullptr;
    QPushButton *m_btnSetMin = nullptr;
    QPushButton *m_btnSetMax = nullptr;
    QPushButton *m_btnClosedSwitchPoint = nullptr;
    QPushButton *m_btnOpenSwitchPoint = nullptr;
    QPushButton *m_btnProgram = nullptr;
    QPushButton *m_button1 = nullptr;

    QGroupBox *m_grpAutoSetup = nullptr;
    QLabel *m_grpAutoSetupCaption = nullptr;
    OutputLimitRow m_top;
    OutputLimitRow m_bottom;
    OutputLimitRow m_dropout;
};
