// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

MainMenu::MainMenu(QMenuBar &bar)
    : m_bar(bar)
{
    // Seven menus share a 497-pixel window: tighter items keep "&Help" on
    // the bar instead of behind an overflow button.
    m_bar.setStyleSheet(QStringLiteral("QMenuBar { spacing: 1px; } QMenuBar::item { padding: 2px 4px; }"));
    QMenu *file = addMenu(QStringLiteral("&File"), QStringLiteral("File1"));
    m_exit = addItem(file, QStringLiteral("E&xit"), QStringLiteral("Exit1"));

    QMenu *sensor = addMenu(QStringLiteral("&Sensor Options"), QStringLiteral("SensorOptions1"));
    addItem(sensor, QStringLiteral("&Detect Sensor"), QStringLiteral("DetectSensor1"));
    m_restoreSettings = addItem(sensor, QStringLiteral("&Restore"), QStringLiteral("RestoreSettings"));
    m_restoreSettings->setEnabled(false);
    m_allowChanges = addItem(sensor, QStringLiteral("&Allow changes"), QStringLiteral("AllowChanges"), true);

    // The option items show what the sensor last reported; their handlers
    // never tick them directly.
    QMenu *output = addMenu(QStringLiteral("&Output Options"), QStringLiteral("OutputOptions1"));
    addItem(output, QStringLiteral("&Analog"), QStringLiteral("AnalogNormal1"), true);
    addItem(output, QStringLiteral("PWM &250Hz"), QStringLiteral("PWM250Hz1"), true);
    addItem(output, QStringLiteral("PWM &1kHz"), QStringLiteral("PWM1kHz1"), true);
    output->addSeparator();
    addItem(output, QStringLiteral("&Vee"), QStringLiteral("Vee1"), true);
    output->addSeparator();
    addItem(output, QStringLiteral("&Reverse"), QStringLiteral("Reverse1"), true);
    output->addSeparator();
    addItem(output, QStringLiteral("&Sticky Position"), QStringLiteral("StickyPosition1"), true);
    output->addSeparator();
    QAction *asCount = addItem(output, QStringLiteral("&Output as count"), QStringLiteral("Outputascount1"), true);
    asCount->setEnabled(false); // only a rotary sensor has counts and degrees to choose from

    QMenu *sw = addMenu(QStringLiteral("S&witch Options"), QStringLiteral("SwitchOptions1"));
    addItem(sw, QStringLiteral("Default &Open"), QStringLiteral("Default11"), true);
    addItem(sw, QStringLiteral("Default &Closed"), QStringLiteral("Default01"), true);
    sw->addSeparator();
    addItem(sw, QStringLiteral("&Sticky Switch"), QStringLiteral("StickySwitch1"), true);
    sw->addSeparator();
    addItem(sw, QStringLiteral("&Reverse"), QStringLiteral("ReverseSwitch1"), true);

    QMenu *comms = addMenu(QStringLiteral("&Comms"), QStringLiteral("Comms1"));
    addItem(comms, QStringLiteral("&Setup"), QStringLiteral("Setup1"));

    QMenu *extended = addMenu(QStringLiteral("E&xtended"), QStringLiteral("Extended1"));
    m_program = addItem(extended, QStringLiteral("Program"), QStringLiteral("Program1"));
    m_program->setEnabled(false);

    QMenu *help = addMenu(QStringLiteral("&Help"), QStringLiteral("Help1"));
    m_contents = addItem(help, QStringLiteral("&Contents"), QStringLiteral("Contents1"));
    m_contents->setEnabled(false); // there is no help file to open
    m_about = addItem(help, QStringLiteral("&About"), QStringLiteral("About1"));
}

QAction *MainMenu::item(const QString &objectName) const
{
    return m_bar.findChild<QAction *>(objectName);
}

QMenu *MainMenu::addMenu(const QString &caption, const QString &name)
{
    QMenu *menu = m_bar.addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction *MainMenu::addItem(QMenu *menu, const QString &caption, const QString &name, bool checkable)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(checkable);
    return action;
}
