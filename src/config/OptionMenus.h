// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModeFlags.h"

#include <QCoroTask>
#include <QObject>

#include <functional>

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

    QCoro::Task<> AnalogNormal1Click();
    QCoro::Task<> PWM250Hz1Click();
    QCoro::Task<> PWM1kHz1Click();
    QCoro::Task<> Vee1Click();
    QCoro::Task<> Reverse1Click();
    QCoro::Task<> StickyPosition1Click();
    QCoro::Task<> Default11Click();
    QCoro::Task<> Default01Click();
    QCoro::Task<> StickySwitch1Click();
    QCoro::Task<> ReverseSwitch1Click();
    QCoro::Task<> Outputascount1Click();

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
    /// Once the link is ours: the bits changed, the mode byte written and
    /// the sensor re-read with the identity request.
    QCoro::Task<> writeModeByte(std::function<void()> change, bool showLayout);
    void setBit(ModeFlags::Bit bit, bool set);
    /// The opposite of the item's tick, which shows the sensor's last report.
    bool untickedItem(QAction *item) const;

    const ConfigContext &m_context;
    EntryMarking &m_marking;
};
