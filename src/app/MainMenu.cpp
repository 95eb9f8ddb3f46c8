// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainMenu.h"

#include "CompactMenuBarStyle.h"
#include "ConfigContext.h"
#include "ControlEffects.h"
#include "OptionTicks.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

// Builds the menu bar once, left to right, and afterwards changes only ticks, enabled states and
// the presence of one File item. addMenu and addItem create the menus and nearly all the items, so
// Qt owns them and the members are plain pointers, good while the menus live. No signal is
// connected here: owners take the actions from the accessors or from optionItems(). What the
// sensor reports comes back through showOptionTicks, and identification and access mode arrive
// through applyControlEffects and applyAccessMode.
MainMenu::MainMenu(QMenuBar &bar)
    : m_bar(bar)
{
    // Seven menus share a 497-pixel window: tighter items keep "&Help" on
    // the bar instead of behind an overflow button.
    CompactMenuBarStyle::apply(m_bar);
    QMenu *file = addMenu(QStringLiteral("&File"), QStringLiteral("File1"));
    m_saveConfiguration1 =
        addItem(file, QStringLiteral("&Save Configuration..."), QStringLiteral("SaveConfiguration1"));
    m_loadConfiguration1 =
        addItem(file, QStringLiteral("&Load Configuration..."), QStringLiteral("LoadConfiguration1"));
    m_sensorHistory = addItem(file, QStringLiteral("Sensor &History..."), QStringLiteral("SensorHistory"));
    m_recordReadings =
        addItem(file, QStringLiteral("&Record Readings..."), QStringLiteral("RecordReadings"), true);
    m_loadConfiguration1->setEnabled(false); // a write: write mode only
    // In the menu in the advanced mode only (offerProductionStation).
    m_productionStation = new QAction(QStringLiteral("Production &Station..."), file);
    m_productionStation->setObjectName(QStringLiteral("ProductionStation"));
    m_file = file;
    // Kept, together with m_file, as the insertion point for offerProductionStation: its item
    // lands after Record Readings and before this separator and Exit.
    m_exitSeparator = file->addSeparator();
    m_exit1 = addItem(file, QStringLiteral("E&xit"), QStringLiteral("Exit1"));

    QMenu *sensor = addMenu(QStringLiteral("&Sensor Options"), QStringLiteral("SensorOptions1"));
    m_detectSensor1 = addItem(sensor, QStringLiteral("&Detect Sensor"), QStringLiteral("DetectSensor1"));
    m_restoreSettings = addItem(sensor, QStringLiteral("&Restore"), QStringLiteral("RestoreSettings"));
    // Starts as applyAccessMode(false) would leave it, and so does Program further down.
    m_restoreSettings->setEnabled(false);
    m_allowChanges = addItem(sensor, QStringLiteral("&Allow changes"), QStringLiteral("AllowChanges"), true);

    // The option items show what the sensor last reported; their handlers
    // never tick them directly.
    QMenu *output = addMenu(QStringLiteral("&Output Options"), QStringLiteral("OutputOptions1"));
    // No QActionGroup joins Analog and the two PWM items, so Qt itself does not limit them to one
    // tick; showOptionTicks sets each of the three on its own.
    m_analogNormal1 = addItem(output, QStringLiteral("&Analog"), QStringLiteral("AnalogNormal1"), true);
    m_pwm250Hz1 = addItem(output, QStringLiteral("PWM &250Hz"), QStringLiteral("PWM250Hz1"), true);
    m_pwm1kHz1 = addItem(output, QStringLiteral("PWM &1kHz"), QStringLiteral("PWM1kHz1"), true);
    output->addSeparator();
    m_vee1 = addItem(output, QStringLiteral("&Vee"), QStringLiteral("Vee1"), true);
    output->addSeparator();
    m_reverse1 = addItem(output, QStringLiteral("&Reverse"), QStringLiteral("Reverse1"), true);
    output->addSeparator();
    m_stickyPosition1 = addItem(output, QStringLiteral("&Sticky Position"), QStringLiteral("StickyPosition1"), true);
    output->addSeparator();
    m_outputascount1 = addItem(output, QStringLiteral("&Output as count"), QStringLiteral("Outputascount1"), true);
    m_outputascount1->setEnabled(false); // only a rotary sensor has counts and degrees to choose from

    QMenu *sw = addMenu(QStringLiteral("S&witch Options"), QStringLiteral("SwitchOptions1"));
    // Open and Closed are likewise two independent check items, each with its own flag in
    // OptionTicks.
    m_default11 = addItem(sw, QStringLiteral("Default &Open"), QStringLiteral("Default11"), true);
    m_default01 = addItem(sw, QStringLiteral("Default &Closed"), QStringLiteral("Default01"), true);
    sw->addSeparator();
    m_stickySwitch1 = addItem(sw, QStringLiteral("&Sticky Switch"), QStringLiteral("StickySwitch1"), true);
    sw->addSeparator();
    m_reverseSwitch1 = addItem(sw, QStringLiteral("&Reverse"), QStringLiteral("ReverseSwitch1"), true);

    QMenu *comms = addMenu(QStringLiteral("&Comms"), QStringLiteral("Comms1"));
    m_setup1 = addItem(comms, QStringLiteral("&Setup"), QStringLiteral("Setup1"));
    m_reconnectAutomatically = addItem(comms, QStringLiteral("&Reconnect automatically"),
                                       QStringLiteral("ReconnectAutomatically"), true);
    // Ticked before the constructor returns, so no owner can be connected yet and no handler runs
    // for this initial state.
    m_reconnectAutomatically->setChecked(true);

    QMenu *extended = addMenu(QStringLiteral("E&xtended"), QStringLiteral("Extended1"));
    m_program1 = addItem(extended, QStringLiteral("Program"), QStringLiteral("Program1"));
    m_program1->setEnabled(false);

    QMenu *help = addMenu(QStringLiteral("&Help"), QStringLiteral("Help1"));
    m_contents1 = addItem(help, QStringLiteral("&Contents"), QStringLiteral("Contents1"));
    m_contents1->setEnabled(false); // there is no help file to open
    m_userGuide1 = addItem(help, QStringLiteral("&User Guide"), QStringLiteral("UserGuide1"));
    m_userGuide1->setShortcut(QKeySequence(Qt::Key_F1));
    m_about1 = addItem(help, QStringLiteral("&About"), QStringLiteral("About1"));
}

// Copies the pointers, not the items: a tick or enable made through the result acts on the same
// QAction that this class holds. Restore and Program are included although showOptionTicks does
// not touch them. The result must not be used after the menus are gone.
OptionMenuItems MainMenu::optionItems() const
{
    OptionMenuItems items;
    items.AnalogNormal1 = m_analogNormal1;
    items.PWM250Hz1 = m_pwm250Hz1;
    items.PWM1kHz1 = m_pwm1kHz1;
    items.Vee1 = m_vee1;
    items.Reverse1 = m_reverse1;
    items.StickyPosition1 = m_stickyPosition1;
    items.Outputascount1 = m_outputascount1;
    items.Default11 = m_default11;
    items.Default01 = m_default01;
    items.StickySwitch1 = m_stickySwitch1;
    items.ReverseSwitch1 = m_reverseSwitch1;
    items.RestoreSettings = m_restoreSettings;
    items.Program1 = m_program1;
    return items;
}

// Sets every flag on each call, so ticks left from an earlier report are cleared too. Qt flips a
// checkable item as soon as it is clicked; this call is what brings it back to the reported state.
// setChecked emits toggled on a change but not triggered, so handlers on triggered do not run from
// here. "Output as count" is not part of the ticks and keeps its state.
void MainMenu::showOptionTicks(const OptionTicks &ticks)
{
    m_analogNormal1->setChecked(ticks.AnalogNormal1);
    m_pwm250Hz1->setChecked(ticks.PWM250Hz1);
    m_pwm1kHz1->setChecked(ticks.PWM1kHz1);
    m_vee1->setChecked(ticks.Vee1);
    m_reverse1->setChecked(ticks.Reverse1);
    m_stickyPosition1->setChecked(ticks.StickyPosition1);
    m_default11->setChecked(ticks.Default11);
    m_default01->setChecked(ticks.Default01);
    m_stickySwitch1->setChecked(ticks.StickySwitch1);
    m_reverseSwitch1->setChecked(ticks.ReverseSwitch1);
}

// Moves one lasting action in and out of the File menu. removeAction does not delete it, as File
// stays its parent, so the pointer from ProductionStation() and its connections survive while it
// is out of the menu.
void MainMenu::offerProductionStation(bool offered)
{
    // The menu's own action list is the state, so there is no flag to keep in step: offering twice
    // inserts once, and withdrawing an item that is not there does nothing.
    const bool inMenu = m_file->actions().contains(m_productionStation);
    if (offered && !inMenu)
        m_file->insertAction(m_exitSeparator, m_productionStation);
    else if (!offered && inMenu)
        m_file->removeAction(m_productionStation);
}

// The menu and the action that opens it from the bar share one objectName, so a lookup by that
// name must also give the type, QMenu or QAction.
QMenu *MainMenu::addMenu(const QString &caption, const QString &name)
{
    QMenu *menu = m_bar.addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

// The menu creates the action and is its parent, so the caller must not delete it. Items are
// appended, which makes the order of calls in the constructor the order on screen.
QAction *MainMenu::addItem(QMenu *menu, const QString &caption, const QString &name, bool checkable)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(checkable);
    return action;
}

// An unset effect means "leave as it is", not "disable". With PWM250Hz1Enabled holding false and
// PWM1kHz1Enabled empty, the 250 Hz item is greyed and the 1 kHz item keeps its state.
void MainMenu::applyControlEffects(const ControlEffects &effects)
{
    if (effects.Outputascount1Enabled)
        m_outputascount1->setEnabled(*effects.Outputascount1Enabled);
    if (effects.PWM250Hz1Enabled)
        m_pwm250Hz1->setEnabled(*effects.PWM250Hz1Enabled);
    if (effects.PWM1kHz1Enabled)
        m_pwm1kHz1->setEnabled(*effects.PWM1kHz1Enabled);
    // Works one way: the flag can grey Vee, but its absence does not enable the item again.
    if (effects.Vee1Disabled)
        m_vee1->setEnabled(false);
}

// Load Configuration also starts disabled but is not switched here.
void MainMenu::applyAccessMode(bool write)
{
    m_restoreSettings->setEnabled(write);
    m_program1->setEnabled(write);
}
