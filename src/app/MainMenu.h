// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
struct ControlEffects;
struct OptionMenuItems;
struct OptionTicks;

/// The main window's menu bar: every menu and item with its caption,
/// objectName and initial state, each item a typed member that its owner
/// connects.
class MainMenu
{
public:
    explicit MainMenu(QMenuBar &bar);

    // File
    QAction *SaveConfiguration1() const { return m_saveConfiguration1; }
    QAction *LoadConfiguration1() const { return m_loadConfiguration1; }
    /// The connected sensor's records.
    QAction *SensorHistory() const { return m_sensorHistory; }
    /// "&Record Readings...", ticked while a recording runs.
    QAction *RecordReadings() const { return m_recordReadings; }
    /// The production station window; in the File menu in the advanced mode only.
    QAction *ProductionStation() const { return m_productionStation; }
    void offerProductionStation(bool offered);
    QAction *Exit1() const { return m_exit1; }
    // Sensor Options
    QAction *DetectSensor1() const { return m_detectSensor1; }
    QAction *RestoreSettings() const { return m_restoreSettings; }
    QAction *AllowChanges() const { return m_allowChanges; }
    // Output Options
    QAction *AnalogNormal1() const { return m_analogNormal1; }
    QAction *PWM250Hz1() const { return m_pwm250Hz1; }
    QAction *PWM1kHz1() const { return m_pwm1kHz1; }
    QAction *Vee1() const { return m_vee1; }
    QAction *Reverse1() const { return m_reverse1; }
    QAction *StickyPosition1() const { return m_stickyPosition1; }
    QAction *Outputascount1() const { return m_outputascount1; }
    // Switch Options
    QAction *Default11() const { return m_default11; }
    QAction *Default01() const { return m_default01; }
    QAction *StickySwitch1() const { return m_stickySwitch1; }
    QAction *ReverseSwitch1() const { return m_reverseSwitch1; }
    // Comms
    QAction *Setup1() const { return m_setup1; }
    /// "&Reconnect automatically", ticked while a lost port is watched for.
    QAction *ReconnectAutomatically() const { return m_reconnectAutomatically; }
    // Extended
    QAction *Program1() const { return m_program1; }
    // Help
    QAction *Contents1() const { return m_contents1; }
    /// "&User Guide" (F1): the guide installed with the program.
    QAction *UserGuide1() const { return m_userGuide1; }
    QAction *About1() const { return m_about1; }

    /// The items the configuration handlers act on.
    OptionMenuItems optionItems() const;
    /// Ticks the option items as the sensor last reported its mode byte.
    void showOptionTicks(const OptionTicks &ticks);
    /// The option items an identification enables or disables.
    void applyControlEffects(const ControlEffects &effects);
    /// The items that write to the sensor follow the access mode.
    void applyAccessMode(bool write);

private:
    QMenu *addMenu(const QString &caption, const QString &name);
    QAction *addItem(QMenu *menu, const QString &caption, const QString &name, bool checkable = false);

    QMenuBar &m_bar;
    QMenu *m_file = nullptr;
    QAction *m_exitSeparator = nullptr;
    QAction *m_saveConfiguration1 = nullptr;
    QAction *m_loadConfiguration1 = nullptr;
    QAction *m_sensorHistory = nullptr;
    QAction *m_recordReadings = nullptr;
    QAction *m_productionStation = nullptr;
    QAction *m_exit1 = nullptr;
    QAction *m_detectSensor1 = nullptr;
    QAction *m_restoreSettings = nullptr;
    QAction *m_allowChanges = nullptr;
    QAction *m_analogNormal1 = nullptr;
    QAction *m_pwm250Hz1 = nullptr;
    QAction *m_pwm1kHz1 = nullptr;
    QAction *m_vee1 = nullptr;
    QAction *m_reverse1 = nullptr;
    QAction *m_stickyPosition1 = nullptr;
    QAction *m_outputascount1 = nullptr;
    QAction *m_default11 = nullptr;
    QAction *m_default01 = nullptr;
    QAction *m_stickySwitch1 = nullptr;
    QAction *m_reverseSwitch1 = nullptr;
    QAction *m_setup1 = nullptr;
    QAction *m_reconnectAutomatically = nullptr;
    QAction *m_program1 = nullptr;
    QAction *m_contents1 = nullptr;
    QAction *m_userGuide1 = nullptr;
    QAction *m_about1 = nullptr;
};
