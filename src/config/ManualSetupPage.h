// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputLimitRow.h"

#include <QWidget>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;
class VoltsEntry;
struct ConfigReadout;
struct Session;

/// The "Manual Setup" page (TabSheet4): the sensor's configuration in ten
/// rows of entry, up-down and "Set" button, in five groups. The page fills
/// its controls from a read-out; the handlers that write them are wired by
/// their owners through the getters below.
class ManualSetupPage : public QWidget
{
    Q_OBJECT

public:
    explicit ManualSetupPage(Session &session, QWidget *parent = nullptr);

    /// Fills the page's controls from a configuration read-out.
    void showReadout(const ConfigReadout &readout);
    /// Write mode enables the whole page; read-only mode greys it, and the
    /// page can still be opened to read the values.
    void applyAccessMode(bool write);
    /// The ten parameter entries in the normal window colour again.
    void paintEntriesNormal();

    // Serial Output
    QLabel *Label1() const { return m_label1; }
    QLineEdit *EdRange() const { return m_edRange; }
    UpDown *UDRange() const { return m_udRange; }
    QLabel *lblRange() const { return m_lblRange; }
    QPushButton *BtnSetRange() const { return m_btnSetRange; }
    QLineEdit *EdShift() const { return m_edShift; }
    UpDown *UDShift() const { return m_udShift; }
    QLabel *lblShift() const { return m_lblShift; }
    QPushButton *BtnSetShift() const { return m_btnSetShift; }
    QLineEdit *EDataFilter() const { return m_eDataFilter; }
    UpDown *UDDataFilter() const { return m_udDataFilter; }
    QPushButton *BtnSetFilter() const { return m_btnSetFilter; }

    // Analogue/PWM Output
    const OutputLimitRow &topLimitRow() const { return m_top; }
    const OutputLimitRow &bottomLimitRow() const { return m_bottom; }
    const OutputLimitRow &dropoutRow() const { return m_dropout; }
    QLabel *LaAnTop() const { return m_top.voltsLabel; }
    VoltsEntry *EdTopOutputLimit() const { return m_top.voltsEntry; }
    QLabel *LaPwmTop() const { return m_top.percentLabel; }
    QLineEdit *EdPwmTop() const { return m_top.percentEntry; }
    UpDown *UdPwmTop() const { return m_top.percentUpDown; }
    QPushButton *BtnSetTopLimit() const { return m_top.setButton; }
    QLabel *LaAnBot() const { return m_bottom.voltsLabel; }
    VoltsEntry *EdBottomOutputLimit() const { return m_bottom.voltsEntry; }
    QLabel *LaPwmBot() const { return m_bottom.percentLabel; }
    QLineEdit *EdPwmBot() const { return m_bottom.percentEntry; }
    UpDown *UdPwmBot() const { return m_bottom.percentUpDown; }
    QPushButton *BtnSetBottomLimit() const { return m_bottom.setButton; }
    QLabel *LaAnDrop() const { return m_dropout.voltsLabel; }
    VoltsEntry *EdDropoutLevel() const { return m_dropout.voltsEntry; }
    QLabel *LaPwmDrop() const { return m_dropout.percentLabel; }
    QLineEdit *EdPwmDrop() const { return m_dropout.percentEntry; }
    UpDown *UdPwmDrop() const { return m_dropout.percentUpDown; }
    QPushButton *BtnSetDropout() const { return m_dropout.setButton; }

    // Activator Settings
    QLineEdit *EdActivatorResponse() const { return m_edActivatorResponse; }
    UpDown *UDActResponse() const { return m_udActResponse; }
    QPushButton *BtnSetActResp() const { return m_btnSetActResp; }

    // Switch Configuration
    QLineEdit *EdHighProximityLevel() const { return m_edHighProximityLevel; }
    UpDown *UDHSwitchLevel() const { return m_udHSwitchLevel; }
    QPushButton *BtnSetClosedSwitch() const { return m_btnSetClosedSwitch; }
    QLineEdit *EdLowProximityLevel() const { return m_edLowProximityLevel; }
    UpDown *UDLSwitchLevel() const { return m_udLSwitchLevel; }
    QPushButton *BtnSetOpenSwitch() const { return m_btnSetOpenSwitch; }

    // Vee Output
    QGroupBox *VeeGroup() const { return m_veeGroup; }
    QLineEdit *EdOutputOffset() const { return m_edOutputOffset; }
    UpDown *UDOutputOffset() const { return m_udOutputOffset; }
    QPushButton *BtnSetOutputOffset() const { return m_btnSetOutputOffset; }

private:
    QGroupBox *buildSerialGroup();
    QGroupBox *buildOutputGroup();
    QGroupBox *buildActivatorGroup();
    QGroupBox *buildSwitchGroup();
    QGroupBox *buildVeeGroup();
    /// One integer row: caption, optional unit label, entry, up-down, "Set".
    void addIntegerRow(QGridLayout *grid, int row, QLabel *caption, QLabel *unit, QLineEdit *entry, UpDown *upDown,
                       QPushButton *set);

    Session &m_session;

    QLabel *m_label1 = nullptr;
    QLineEdit *m_edRange = nullptr;
    UpDown *m_udRange = nullptr;
    QLabel *m_lblRange = nullptr;
    QPushButton *m_btnSetRange = nullptr;
    QLineEdit *m_edShift = nullptr;
    UpDown *m_udShift = nullptr;
    QLabel *m_lblShift = nullptr;
    QPushButton *m_btnSetShift = nullptr;
    QLineEdit *m_eDataFilter = nullptr;
    UpDown *m_udDataFilter = nullptr;
    QPushButton *m_btnSetFilter = nullptr;

    OutputLimitRow m_top;
    OutputLimitRow m_bottom;
    OutputLimitRow m_dropout;

    QLineEdit *m_edActivatorResponse = nullptr;
    UpDown *m_udActResponse = nullptr;
    QPushButton *m_btnSetActResp = nullptr;

    QLineEdit *m_edHighProximityLevel = nullptr;
    UpDown *m_udHSwitchLevel = nullptr;
    QPushButton *m_btnSetClosedSwitch = nullptr;
    QLineEdit *m_edLowProximityLevel = nullptr;
    UpDown *m_udLSwitchLevel = nullptr;
    QPushButton *m_btnSetOpenSwitch = nullptr;

    QGroupBox *m_veeGroup = nullptr;
    QLineEdit *m_edOutputOffset = nullptr;
    UpDown *m_udOutputOffset = nullptr;
    QPushButton *m_btnSetOutputOffset = nullptr;

};
