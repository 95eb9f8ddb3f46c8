// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntegerSetHandlers.h"

#include "ButtonsDisabled.h"
#include "ConfigContext.h"
#include "ConfigWriter.h"
#include "EntryPaint.h"
#include "ManualSetupPage.h"
#include "RotaryRewrite.h"
#include "Sensor.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionModel.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

// Carries out the Set buttons of the integer rows and of the data filter. A click hides the
// markers it invalidates, setRow turns the entry's text and a snapshot of its up-down into a
// setting, and write puts the value into the stored configuration and sends the command. Range and
// Shift of a rotary sensor entered in degrees go through RewriteRotaryOutput instead, and the data
// filter travels in the mode byte. Each path must acquire its action before sending, and checks
// for cancellation after the waits before it reports or repaints.
UpDownState stateOf(const UpDown *upDown)
{
    return UpDownState{upDown->position(), upDown->min(), upDown->max()};
}

} // namespace

IntegerSetHandlers::IntegerSetHandlers(const ConfigContext &context)
    : m_context(context)
{
}

// The set-point markers are hidden before the entry is examined, so they disappear even if the
// text turns out not to be a number.
QCoro::Task<> IntegerSetHandlers::BtnSetRangeClick()
{
    hideMarkers({m_context.twins.MinSetPoint, m_context.twins.MaxSetPoint});
    co_await setRow(Row::Range);
}

QCoro::Task<> IntegerSetHandlers::BtnSetShiftClick()
{
    hideMarkers({m_context.twins.MinSetPoint, m_context.twins.MaxSetPoint});
    co_await setRow(Row::Shift);
}

QCoro::Task<> IntegerSetHandlers::BtnSetOutputOffsetClick()
{
    hideMarkers({m_context.twins.MinSetPoint, m_context.twins.MaxSetPoint});
    co_await setRow(Row::OutputOffset);
}

// The activator response affects none of the markers, so none is hidden.
QCoro::Task<> IntegerSetHandlers::BtnSetActRespClick()
{
    co_await setRow(Row::ActivatorResponse);
}

QCoro::Task<> IntegerSetHandlers::BtnSetClosedSwitchClick()
{
    hideMarkers({m_context.twins.SwitchClosed});
    co_await setRow(Row::ClosedSwitch);
}

QCoro::Task<> IntegerSetHandlers::BtnSetOpenSwitchClick()
{
    hideMarkers({m_context.twins.SwitchOpen});
    co_await setRow(Row::OpenSwitch);
}

// setRow dereferences the entry and up-down it gets from here, so a new Row value needs a case in
// this switch as well as in rowName, storedText and write.
IntegerSetHandlers::RowControls IntegerSetHandlers::controls(Row row) const
{
    const ManualSetupPage &page = m_context.manual;
    switch (row) {
    case Row::Range:
        return {page.EdRange(), page.UDRange(), page.BtnSetRange()};
    case Row::Shift:
        return {page.EdShift(), page.UDShift(), page.BtnSetShift()};
    case Row::OutputOffset:
        return {page.EdOutputOffset(), page.UDOutputOffset(), page.BtnSetOutputOffset()};
    case Row::ActivatorResponse:
        return {page.EdActivatorResponse(), page.UDActResponse(), page.BtnSetActResp()};
    case Row::ClosedSwitch:
        return {page.EdHighProximityLevel(), page.UDHSwitchLevel(), page.BtnSetClosedSwitch()};
    case Row::OpenSwitch:
        return {page.EdLowProximityLevel(), page.UDLSwitchLevel(), page.BtnSetOpenSwitch()};
    }
    return {};
}

QCoro::Task<> IntegerSetHandlers::setRow(Row row)
{
    const RowControls c = controls(row);
    const QPointer<QLineEdit> entry = c.entry;
    // Text and up-down are captured before the first wait, so later edits to the entry do not
    // alter what this click sends.
    const QString text = c.entry->text();
    const UpDownState upDown = stateOf(c.upDown);
    std::optional<IntegerSetting> setting;
    // The rows differ in their bounds: Range is held to the upper bound only, the default rows to
    // both. The activator response also needs the stored value, to tell whether a write is due.
    switch (row) {
    case Row::ActivatorResponse:
        setting = IntegerSetter::resolveActivatorResponse(text, upDown, m_context.config().ActivatorResponse);
        break;
    case Row::Range:
        setting = IntegerSetter::resolve(text, upDown, BoundsRule::UpperOnly);
        break;
    default:
        setting = IntegerSetter::resolve(text, upDown, BoundsRule::UpperAndLower);
        break;
    }
    const ActivityScope action = m_context.userAction(QStringLiteral("Set"));
    if (!setting) {
        // Not a number: nothing is sent, and the sensor's own values go back
        // into every entry.
        if (co_await action.acquire())
            co_await m_context.reread(false, action.stop());
        if (entry && !action.stop().cancelled())
            EntryPaint::paintNormal(entry);
        co_return;
    }

    // Kept in a local so that it lasts across all the waits below, until the coroutine returns.
    ButtonsDisabled disabled{c.button};
    // The text is replaced before the write decision, so a corrected value shows even when nothing
    // is sent.
    if (setting->shownText)
        c.entry->setText(*setting->shownText);
    // An unchanged activator response is not written again, and its entry
    // keeps whatever colour it has.
    if (!setting->write)
        co_return;
    if (!co_await action.acquire())
        co_return;
    // Read after the wait for the link, during which the configuration may change, and before
    // write, which overwrites the field.
    const QString before = storedText(row);
    // The result is dropped on purpose: commands recorded earlier are cleared so that the report
    // lists only those of this write.
    m_context.writer.takeSent();
    co_await write(row, *setting, action.stop());
    if (action.stop().cancelled())
        co_return;
    // No comparison with a re-read is made here, hence the empty last argument. The value after is
    // what the configuration now holds: the value just stored, or what the re-read brought for a
    // rotary rewrite.
    m_context.reportWrite(rowName(row), before, storedText(row), std::nullopt);
    if (entry)
        EntryPaint::paintNormal(entry);
}

// The two switch rows are reported under their configuration field names, so ClosedSwitch appears
// as HighProximityLevel.
QString IntegerSetHandlers::rowName(Row row)
{
    switch (row) {
    case Row::Range:
        return QStringLiteral("Range");
    case Row::Shift:
        return QStringLiteral("Shift");
    case Row::OutputOffset:
        return QStringLiteral("OutputOffset");
    case Row::ActivatorResponse:
        return QStringLiteral("ActivatorResponse");
    case Row::ClosedSwitch:
        return QStringLiteral("HighProximityLevel");
    case Row::OpenSwitch:
        return QStringLiteral("LowProximityLevel");
    }
    return {};
}

// Gives the stored number, which on a rotary sensor can differ from the degrees the user typed.
QString IntegerSetHandlers::storedText(Row row) const
{
    const SensorConfig &config = m_context.config();
    switch (row) {
    case Row::Range:
        return QString::number(config.Range);
    case Row::Shift:
        return QString::number(config.Shift);
    case Row::OutputOffset:
        return QString::number(config.OutputOffset);
    case Row::ActivatorResponse:
        return QString::number(config.ActivatorResponse);
    case Row::ClosedSwitch:
        return QString::number(config.HighProximityLevel);
    case Row::OpenSwitch:
        return QString::number(config.LowProximityLevel);
    }
    return {};
}

// The setting is taken by value because the coroutine suspends. In the direct branches the
// configuration is changed first and the command sent second.
QCoro::Task<> IntegerSetHandlers::write(Row row, IntegerSetting setting, StopToken stop)
{
    ConfigWriter &writer = m_context.writer;
    // The sensor kind, the unit and the offset are read once before any wait, so a single write
    // cannot mix two states.
    const bool rotary = m_context.isRotary();
    const bool asCount = m_context.outputAsCount();
    const qint32 offset = m_context.session.model.state().ConfigOffset;
    const qint32 value = setting.value;

    switch (row) {
    case Row::Range:
    case Row::Shift:
        // A rotary sensor with output as count skips this branch, since its entry already holds
        // counts and can be written directly.
        if (rotary && !asCount) {
            // The entry holds degrees; the counts come from the rewrite's
            // re-read, so the field is not overwritten with degrees here.
            co_await RewriteRotaryOutput(stop);
            co_return;
        }
        if (row == Row::Range) {
            m_context.changeConfig([value](SensorConfig &config) { config.Range = value; });
            // The value follows the prefix as four hexadecimal digits: a range of 300 is 12C, so
            // the command reads CalR012C.
            co_await writer.writeParameter(QStringLiteral("CalR"), value, stop);
        } else {
            m_context.changeConfig([value](SensorConfig &config) { config.Shift = value; });
            // Only the command carries the converted value; the configuration keeps the plain one,
            // which is what storedText reports and the marking compares with.
            co_await writer.writeParameter(QStringLiteral("CalS"),
                                           IntegerSetter::offsetFieldWireValue(value, rotary, offset), stop);
        }
        co_return;
    case Row::OutputOffset:
        m_context.changeConfig([value](SensorConfig &config) { config.OutputOffset = value; });
        co_await writer.writeParameter(QStringLiteral("CalO"), IntegerSetter::offsetFieldWireValue(value, rotary, offset),
                                       stop);
        co_return;
    case Row::ActivatorResponse:
        m_context.changeConfig([value](SensorConfig &config) { config.ActivatorResponse = value; });
        co_await writer.writeParameter(QStringLiteral("CalA"), value, stop);
        co_return;
    case Row::ClosedSwitch:
    case Row::OpenSwitch: {
        // For a rotary sensor the entry is first turned into a count, taking the unit and the
        // direction into account. That count is both stored and used for the command, so the two
        // agree.
        const qint32 stored =
            rotary ? IntegerSetter::rotarySwitchPointCount(value, asCount, m_context.type().RotaryReversed) : value;
        const bool closed = row == Row::ClosedSwitch;
        // The conditional yields a reference to one of the two fields, so the assignment changes
        // just the chosen level.
        m_context.changeConfig([closed, stored](SensorConfig &config) {
            (closed ? config.HighProximityLevel : config.LowProximityLevel) = stored;
        });
        co_await writer.writeParameter(closed ? QStringLiteral("CalH") : QStringLiteral("CalL"),
                                       IntegerSetter::offsetFieldWireValue(stored, rotary, offset), stop);
        co_return;
    }
    }
}

// Takes the up-down's position and not the typed text. The filter has no command of its own, so
// the whole mode byte is sent.
QCoro::Task<> IntegerSetHandlers::BtnSetFilterClick()
{
    ManualSetupPage &page = m_context.manual;
    ButtonsDisabled disabled{page.BtnSetFilter()};
    const SensorConfig &config = m_context.config();
    const int position = page.UDDataFilter()->position();
    // Only 0 to 3 are accepted, and an unchanged value is not sent. With 2 stored, positions 0, 1
    // and 3 go on to the write, while 2, 4 and -1 just put 2 back into the entry.
    if (position == config.DataFilter || position >= 4 || position < 0) {
        page.EDataFilter()->setText(QString::number(config.DataFilter));
        co_return;
    }
    const ActivityScope action = m_context.userAction(QStringLiteral("Set data filter"));
    if (!co_await action.acquire())
        co_return;
    const QString before = QString::number(config.DataFilter);
    // Must come before WriteModeByte, which takes the filter from the stored configuration and
    // would otherwise send the old one.
    m_context.changeConfig([position](SensorConfig &changed) { changed.DataFilter = quint16(position); });
    m_context.writer.takeSent();
    co_await m_context.writer.WriteModeByte(action.stop());
    if (action.stop().cancelled())
        co_return;
    const bool read = co_await m_context.reread(false, action.stop());
    if (action.stop().cancelled())
        co_return;
    // The success of the re-read has to be part of the test: the configuration was already set to
    // position before the write, so after a failed re-read the comparison alone could pass without
    // the sensor having confirmed anything.
    m_context.reportWrite(QStringLiteral("DataFilter"), before, QString::number(position),
                          read && m_context.config().DataFilter == position);
    EntryPaint::paintNormal(page.EDataFilter());
}

// Range, shift and both output limits are planned jointly, so pressing Set for one of them also
// reads the current entries of the others.
QCoro::Task<> IntegerSetHandlers::RewriteRotaryOutput(StopToken stop)
{
    ManualSetupPage &page = m_context.manual;
    RotaryEntries entries;
    entries.rangeText = page.EdRange()->text();
    entries.range = stateOf(page.UDRange());
    entries.shiftText = page.EdShift()->text();
    entries.shift = stateOf(page.UDShift());
    // Percent positions and volts texts are both collected; this flag tells the plan which of them
    // applies.
    entries.pwmOutput = m_context.pwmOutput();
    entries.topPercent = page.UdPwmTop()->position();
    entries.bottomPercent = page.UdPwmBot()->position();
    entries.topVoltsText = page.EdTopOutputLimit()->displayText();
    entries.bottomVoltsText = page.EdBottomOutputLimit()->displayText();
    entries.voltsPerCount = m_context.sensor().VoltsPerCount();
    entries.outputAsCount = m_context.outputAsCount();

    const RotaryRewritePlan plan = RotaryRewrite::plan(entries);
    // The plan's texts are put on the page before the writes start, and the page is not touched
    // again after the wait.
    if (plan.shownRangeText)
        page.EdRange()->setText(*plan.shownRangeText);
    if (plan.shownShiftText)
        page.EdShift()->setText(*plan.shownShiftText);
    co_await m_context.writer.RewriteRotaryOutput(plan.writes, stop);
}

// The markers are null when the Auto Setup page did not supply them. This class only hides them
// and has no step that shows them again.
void IntegerSetHandlers::hideMarkers(std::initializer_list<QWidget *> markers) const
{
    for (QWidget *marker : markers) {
        if (marker)
            marker->hide();
    }
}
