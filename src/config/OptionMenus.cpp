// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionMenus.h"

#include "ConfigContext.h"
#include "ConfigWriter.h"
#include "EntryMarking.h"
#include "EntryPaint.h"
#include "HandlerGuard.h"
#include "ManualSetupPage.h"
#include "SensorState.h"
#include "Session.h"
#include "LinkOwner.h"
#include "SessionModel.h"
#include "UpDown.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Turns menu choices into changes of the sensor's mode bits and keeps the Manual Setup page's
// bounds, unit labels and limit layout in step. A mode item passes a small change function to
// writeModeByte, which waits for the link, applies it to the shared configuration, sends the byte,
// re-reads the sensor and reports whether the byte came back as meant. The count or degree choice
// lives in the session model instead, so it re-reads without sending a mode byte. An event filter
// sets the page's bounds again whenever it is shown.
const QString DegreesText = QStringLiteral("(degrees)");
constexpr int FullTurnCounts = 16384;

} // namespace

OptionMenus::OptionMenus(const ConfigContext &context, EntryMarking &marking, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_marking(marking)
{
    // Qt drops the filter by itself when either object is destroyed, so no matching removal is
    // needed.
    m_context.manual.installEventFilter(this);
}

// setChecked emits toggled but not triggered, so putting the tick back does not start a handler
// wired to triggered again. A null or non-checkable item is left alone.
void OptionMenus::undoOwnTick(QAction *item)
{
    if (item && item->isCheckable())
        item->setChecked(!item->isChecked());
}

// The answer is the new bit value: a ticked item gives false and clears its bit. It is right only
// while the tick still shows the sensor's report, so the item's own toggle has to be undone before
// this runs. A null item gives false.
bool OptionMenus::untickedItem(QAction *item) const
{
    return item && !item->isChecked();
}

// Changes only the configuration held in memory; nothing reaches the sensor until writeModeByte
// sends the whole byte.
void OptionMenus::setBit(ModeFlags::Bit bit, bool set)
{
    m_context.changeConfig([bit, set](SensorConfig &config) { config.Mode[bit] = set ? 1 : 0; });
}

// The change function runs once the link is held, and not at all if it is not obtained, so a tick
// read inside it is read at that moment. A cancel after the write or after the re-read ends the
// task with no report and no layout change.
QCoro::Task<> OptionMenus::writeModeByte(std::function<void()> change, bool showLayout)
{
    const ActivityScope action = m_context.userAction(QStringLiteral("Option"));
    if (!co_await action.acquire())
        co_return;
    // Changed once the link is ours: an earlier write's re-read may have
    // brought the sensor's own bits meanwhile.
    const quint8 before = m_context.config().Mode.byte();
    change();
    // Kept in a local because the re-read can replace the configuration, and the comparison below
    // needs the byte that was sent.
    const quint8 meant = m_context.config().Mode.byte();
    m_context.writer.takeSent();
    co_await m_context.writer.WriteModeByte(action.stop());
    if (action.stop().cancelled())
        co_return;
    const bool read = co_await m_context.reread(false, action.stop());
    if (action.stop().cancelled())
        co_return;
    // Two upper-case digits with a leading zero, so a byte of 10 is recorded as 0A.
    const auto hex = [](quint8 byte) { return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper(); };
    // The write counts as confirmed only if the re-read succeeded and the whole byte matches, not
    // just the bit that was changed.
    m_context.reportWrite(QStringLiteral("ModeFlags"), hex(before), hex(meant),
                          read && m_context.config().Mode.byte() == meant);
    // Runs after the re-read, so the layout follows the configuration as it stands then and not
    // the menu choice.
    if (showLayout)
        ShowOutputLayout();
}

QCoro::Task<> OptionMenus::AnalogNormal1Click()
{
    co_await writeModeByte(
        [this] {
            // Only OutputKind0 is cleared; OutputKind1 keeps its value, as it tells the two PWM
            // rates apart only while OutputKind0 is set.
            setBit(ModeFlags::OutputKind0, false);
        },
        true);
}

QCoro::Task<> OptionMenus::PWM250Hz1Click()
{
    co_await writeModeByte(
        [this] {
            setBit(ModeFlags::OutputKind0, true);
            setBit(ModeFlags::OutputKind1, false);
        },
        true);
}

QCoro::Task<> OptionMenus::PWM1kHz1Click()
{
    co_await writeModeByte(
        [this] {
            setBit(ModeFlags::OutputKind0, true);
            setBit(ModeFlags::OutputKind1, true);
        },
        true);
}

QCoro::Task<> OptionMenus::Vee1Click()
{
    co_await writeModeByte(
        [this] {
            setBit(ModeFlags::VeeOutput, untickedItem(m_context.menu.Vee1));
        },
        true);
}

QCoro::Task<> OptionMenus::Reverse1Click()
{
    co_await writeModeByte(
        [this] {
            setBit(ModeFlags::ReverseOutput, untickedItem(m_context.menu.Reverse1));
        },
        false);
}

QCoro::Task<> OptionMenus::StickyPosition1Click()
{
    co_await writeModeByte(
        [this] {
            setBit(ModeFlags::StickyPosition, untickedItem(m_context.menu.StickyPosition1));
        },
        false);
}

QCoro::Task<> OptionMenus::Default11Click()
{
    co_await writeModeByte(
        [this] {
            setBit(ModeFlags::SwitchDefault, false);
        },
        false);
}

QCoro::Task<> OptionMenus::Default01Click()
{
    co_await writeModeByte(
        [this] {
            setBit(ModeFlags::SwitchDefault, true);
        },
        false);
}

QCoro::Task<> OptionMenus::StickySwitch1Click()
{
    co_await writeModeByte(
        [this] {
            setBit(ModeFlags::StickySwitch, untickedItem(m_context.menu.StickySwitch1));
        },
        false);
}

QCoro::Task<> OptionMenus::ReverseSwitch1Click()
{
    co_await writeModeByte(
        [this] {
            setBit(ModeFlags::ReverseSwitch, untickedItem(m_context.menu.ReverseSwitch1));
        },
        false);
}

QCoro::Task<> OptionMenus::Outputascount1Click()
{
    // The item has already toggled its own tick; the model follows it and is
    // what every reader asks.
    m_context.session.model.setOutputAsCount(m_context.menu.Outputascount1->isChecked());
    const bool counts = m_context.outputAsCount();
    ManualSetupPage &page = m_context.manual;
    page.UDShift()->setBounds(0, counts ? FullTurnCounts : 359);
    page.UDRange()->setBounds(counts ? 4096 : 10, counts ? FullTurnCounts : 360);
    page.UDHSwitchLevel()->setBounds(0, counts ? FullTurnCounts : 359);
    page.UDLSwitchLevel()->setBounds(0, counts ? FullTurnCounts : 359);
    // The bounds are already in the new unit when the re-read starts. If the link is not obtained
    // but the action was not cancelled, the labels and entry colours below still change.
    const ActivityScope action = m_context.userAction(QStringLiteral("Output as count"));
    if (co_await action.acquire())
        co_await m_context.reread(false, action.stop());
    if (action.stop().cancelled())
        co_return;
    page.lblShift()->setText(counts ? QString() : DegreesText);
    page.lblRange()->setText(counts ? QString() : DegreesText);
    for (QLineEdit *entry : {page.EdRange(), page.EdShift(), page.EdHighProximityLevel(), page.EdLowProximityLevel()})
        EntryPaint::paintNormal(entry);
}

// A linear sensor gets signed bounds for shift and switch points, 16384 values from -8192 to 8191,
// and returns early with range bounds and labels untouched. A rotary sensor gets bounds from zero
// for these, in counts or degrees.
void OptionMenus::TabSheet4Show()
{
    ManualSetupPage &page = m_context.manual;
    if (!m_context.isRotary()) {
        page.UDShift()->setMax(8191);
        page.UDShift()->setMin(-8192);
        page.UDHSwitchLevel()->setBounds(-8192, 8191);
        page.UDLSwitchLevel()->setBounds(-8192, 8191);
        return;
    }
    const bool counts = m_context.outputAsCount();
    page.UDShift()->setMin(0);
    page.UDShift()->setMax(counts ? FullTurnCounts : 360);
    page.UDRange()->setMin(counts ? 1024 : 10);
    page.UDRange()->setMax(counts ? FullTurnCounts : 360);
    for (UpDown *level : {page.UDHSwitchLevel(), page.UDLSwitchLevel()}) {
        level->setMin(0);
        level->setMax(counts ? FullTurnCounts : 359);
    }
    page.lblShift()->setText(counts ? QString() : DegreesText);
    page.Label1()->setText(QStringLiteral("Full scale"));
    page.lblRange()->setText(counts ? QString() : DegreesText);
}

void OptionMenus::ShowOutputLayout()
{
    const bool percent = m_context.pwmOutput();
    const ManualSetupPage &page = m_context.manual;
    for (const OutputLimitRow *row : {&page.topLimitRow(), &page.bottomLimitRow(), &page.dropoutRow(),
                                      &m_context.twins.top, &m_context.twins.bottom, &m_context.twins.dropout})
        row->showPercent(percent);
}

bool OptionMenus::eventFilter(QObject *watched, QEvent *event)
{
    // The page is shown whenever it becomes visible: a tab change, or the
    // window opening on it.
    if (watched == &m_context.manual && event->type() == QEvent::Show)
        runGuarded(m_context.session.prompts, [this] { TabSheet4Show(); });
    // The base class's answer is passed on, so the page still receives its show event after the
    // bounds are set.
    return QObject::eventFilter(watched, event);
}
