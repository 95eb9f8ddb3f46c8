// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModeFlags.h"

#include <QObject>

struct ConfigContext;
class EntryMarking;
class QAction;

/// The "&Output Options" and "S&witch Options" menus, the volts or percent
/// layout of the output limits and the bounds the Manual Setup page takes
/// when it is shown. Each option item writes the mode byte and re-reads the
/// sensor; the ticks then show what the sensor reported, never the choice.
class OptionMenus : public QObject
{
    Q_OBJECT

public:
    OptionMenus(const ConfigContext &context, EntryMarking &marking, QObject *parent = nullptr);

    void AnalogNormal1Click();
    void PWM250Hz1Click();
    void PWM1kHz1Click();
    void Vee1Click();
    void Reverse1Click();
    void StickyPosition1Click();
    void Default11Click();
    void Default01Click();
    void StickySwitch1Click();
    void ReverseSwitch1Click();
    void Outputascount1Click();

    /// The Manual Setup page's show: a rotary sensor's bounds and labels in
    /// counts or degrees, a linear sensor's switch and shift bounds.
    void TabSheet4Show();
    /// Volts controls for analogue output, percent controls for PWM, on both pages.
    void ShowOutputLayout();

    /// Undoes the tick a checkable item gave itself when chosen: the option
    /// items show the sensor's report, and a failed re-read keeps the old tick.
    static void undoOwnTick(QAction *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Writes the mode byte as changed and re-reads with the identity request.
    void writeModeByte(bool showLayout);
    void setBit(ModeFlags::Bit bit, bool set);
    /// The opposite of the item's tick, which shows the sensor's last report.
    bool untickedItem(QAction *item) const;

    const ConfigContext &m_context;
    EntryMarking &m_marking;
};
