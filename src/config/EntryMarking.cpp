// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryMarking.h"

#include "ConfigContext.h"
#include "EntryPaint.h"
#include "EntryText.h"
#include "HandlerGuard.h"
#include "ManualSetupPage.h"
#include "Sensor.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionModel.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

// Colours the configuration entries by comparing their text with the stored configuration, keeps
// each limit entry and its twin on the same text, and checks percent entries when they lose focus.
// A textChanged signal leads to markInteger, markVolts or markPercent; the last two paint both
// twins and then call copyTwin, whose setText starts the same handler again until the texts agree.
// Focus loss comes in through eventFilter and ends in exitCheck, which may put a text back and so
// run the marking once more. The stored values are read anew at each change and are not cached
// here.
EntryMarking::EntryMarking(const ConfigContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    connectEntries();
}

// The entries are used without a null check, so both pages must have theirs before this object is
// constructed.
void EntryMarking::connectEntries()
{
    const ManualSetupPage &page = m_context.manual;
    PromptService &prompts = m_context.session.prompts;
    // The handlers take no argument and are not told which twin changed; copyTwin works out the
    // source from the active page instead.
    auto onChange = [this, &prompts](QLineEdit *entry, void (EntryMarking::*handler)()) {
        connect(entry, &QLineEdit::textChanged, this, [this, &prompts, handler] {
            runGuarded(prompts, [this, handler] { (this->*handler)(); });
        });
    };
    onChange(page.EdRange(), &EntryMarking::EdRangeChange);
    onChange(page.EdShift(), &EntryMarking::EdShiftChange);
    onChange(page.EDataFilter(), &EntryMarking::EDataFilterChange);
    onChange(page.EdActivatorResponse(), &EntryMarking::EdActivatorResponseChange);
    onChange(page.EdOutputOffset(), &EntryMarking::EdOutputOffsetChange);
    onChange(page.EdHighProximityLevel(), &EntryMarking::EdHighProximityLevelChange);
    onChange(page.EdLowProximityLevel(), &EntryMarking::EdLowProximityLevelChange);
    onChange(page.EdTopOutputLimit(), &EntryMarking::EdTopOutputLimitChange);
    onChange(m_context.twins.top.voltsEntry, &EntryMarking::EdTopOutputLimitChange);
    onChange(page.EdBottomOutputLimit(), &EntryMarking::EdBottomOutputLimitChange);
    onChange(m_context.twins.bottom.voltsEntry, &EntryMarking::EdBottomOutputLimitChange);
    onChange(page.EdDropoutLevel(), &EntryMarking::EdDropoutLevelChange);
    onChange(m_context.twins.dropout.voltsEntry, &EntryMarking::EdDropoutLevelChange);
    onChange(page.EdPwmTop(), &EntryMarking::EdPwmTopChange);
    onChange(m_context.twins.top.percentEntry, &EntryMarking::EdPwmTopChange);
    onChange(page.EdPwmBot(), &EntryMarking::EdPwmBotChange);
    onChange(m_context.twins.bottom.percentEntry, &EntryMarking::EdPwmBotChange);
    onChange(page.EdPwmDrop(), &EntryMarking::EdPwmDropChange);
    onChange(m_context.twins.dropout.percentEntry, &EntryMarking::EdPwmDropChange);

    // The exit check exists for the six percent entries alone; volts and integer entries are just
    // coloured.
    for (QLineEdit *entry : {page.EdPwmTop(), page.EdPwmBot(), page.EdPwmDrop(), m_context.twins.top.percentEntry,
                             m_context.twins.bottom.percentEntry, m_context.twins.dropout.percentEntry})
        entry->installEventFilter(this);
}

// An inactive page leaves the entry's colour as it is; it does not turn it normal. Texts filled in
// while another page is active therefore cause no repainting.
void EntryMarking::markInteger(QLineEdit *entry, qint32 stored, bool active)
{
    if (!active)
        return;
    EntryPaint::paint(entry, EntryText::differsFromInteger(entry->text(), stored));
}

void EntryMarking::EdRangeChange()
{
    markInteger(m_context.manual.EdRange(), m_context.config().Range, m_context.manualSetupActive());
}

void EntryMarking::EdShiftChange()
{
    markInteger(m_context.manual.EdShift(), m_context.config().Shift, m_context.manualSetupActive());
}

void EntryMarking::EDataFilterChange()
{
    markInteger(m_context.manual.EDataFilter(), m_context.config().DataFilter, m_context.manualSetupActive());
}

void EntryMarking::EdActivatorResponseChange()
{
    markInteger(m_context.manual.EdActivatorResponse(), m_context.config().ActivatorResponse,
                m_context.manualSetupActive());
}

void EntryMarking::EdOutputOffsetChange()
{
    // On a rotary sensor a change to the offset entry leaves its colour alone.
    markInteger(m_context.manual.EdOutputOffset(), m_context.config().OutputOffset,
                m_context.manualSetupActive() && !m_context.isRotary());
}

void EntryMarking::EdHighProximityLevelChange()
{
    markInteger(m_context.manual.EdHighProximityLevel(), m_context.config().HighProximityLevel,
                m_context.manualSetupActive());
}

void EntryMarking::EdLowProximityLevelChange()
{
    markInteger(m_context.manual.EdLowProximityLevel(), m_context.config().LowProximityLevel,
                m_context.manualSetupActive());
}

void EntryMarking::EdTopOutputLimitChange()
{
    markVolts(LimitRow::Top);
}

void EntryMarking::EdBottomOutputLimitChange()
{
    markVolts(LimitRow::Bottom);
}

void EntryMarking::EdDropoutLevelChange()
{
    markVolts(LimitRow::Dropout);
}

void EntryMarking::EdPwmTopChange()
{
    markPercent(LimitRow::Top);
}

void EntryMarking::EdPwmBotChange()
{
    markPercent(LimitRow::Bottom);
}

void EntryMarking::EdPwmDropChange()
{
    markPercent(LimitRow::Dropout);
}

// The result is in output counts for each row, so the volts and percent entries of one limit are
// compared with the same stored number. Dropout leaves the switch and is served by the final
// return, which gives the function a result on every path.
qint32 EntryMarking::storedLimit(LimitRow row) const
{
    const SensorConfig &config = m_context.config();
    switch (row) {
    case LimitRow::Top:
        return config.TopOutputLimit;
    case LimitRow::Bottom:
        return config.BottomOutputLimit;
    case LimitRow::Dropout:
        break;
    }
    return config.DropoutLevel;
}

// The colour of both twins comes from the manual entry's text, even when the user typed in the
// twin. Example with Auto Setup active: the twin goes from 1.00 to 1.20, the first pass still
// judges the manual 1.00, copyTwin writes 1.20 to the manual entry, and that change runs this
// method again, which now paints both by 1.20.
void EntryMarking::markVolts(LimitRow row)
{
    QLineEdit *manual = m_context.manualRow(row).voltsEntry;
    QLineEdit *twin = m_context.twinRow(row).voltsEntry;
    // Before the first identification there is no sensor model to convert with.
    if ((m_context.manualSetupActive() || m_context.autoSetupActive()) && m_context.session.model.state().CurrentSensor) {
        const bool red =
            EntryText::differsFromVolts(manual->text(), storedLimit(row), m_context.sensor().VoltsPerCount());
        EntryPaint::paint(manual, red);
        EntryPaint::paint(twin, red);
    }
    copyTwin(manual, twin);
}

// Works like markVolts but needs no sensor, because the percent scale is fixed: 100 percent is
// 1024 counts, so 512 stored counts correspond to 50 percent.
void EntryMarking::markPercent(LimitRow row)
{
    QLineEdit *manual = m_context.manualRow(row).percentEntry;
    QLineEdit *twin = m_context.twinRow(row).percentEntry;
    if (m_context.manualSetupActive() || m_context.autoSetupActive()) {
        const bool red = EntryText::differsFromPercent(manual->text(), storedLimit(row));
        EntryPaint::paint(manual, red);
        EntryPaint::paint(twin, red);
    }
    copyTwin(manual, twin);
}

// setText emits textChanged before it returns, so the marking of the other entry runs nested
// inside this call. The direction depends on the active page and not on which entry changed, so a
// text set on the other page's entry is overwritten by the active one's.
void EntryMarking::copyTwin(QLineEdit *manualEntry, QLineEdit *twinEntry)
{
    QLineEdit *from = m_context.manualSetupActive() ? manualEntry : twinEntry;
    QLineEdit *to = from == manualEntry ? twinEntry : manualEntry;
    // Equal texts end the exchange between the twins.
    if (to->text() != from->text())
        to->setText(from->text());
}

// This and the next two handlers check the Manual Setup entries; the three whose names contain a 2
// check the twins.
QCoro::Task<> EntryMarking::EdPwmTopExit()
{
    co_await exitCheck(LimitRow::Top, false);
}

QCoro::Task<> EntryMarking::EdPwmBotExit()
{
    co_await exitCheck(LimitRow::Bottom, false);
}

QCoro::Task<> EntryMarking::EdPwmDropExit()
{
    co_await exitCheck(LimitRow::Dropout, false);
}

QCoro::Task<> EntryMarking::EdPwmTop2Exit()
{
    co_await exitCheck(LimitRow::Top, true);
}

QCoro::Task<> EntryMarking::EdPwmBot2Exit()
{
    co_await exitCheck(LimitRow::Bottom, true);
}

QCoro::Task<> EntryMarking::EdPwmDrop2Exit()
{
    co_await exitCheck(LimitRow::Dropout, true);
}

// A valid entry ends the check without any visible effect. An invalid one brings up the message
// first, and only after it is closed are the text and the focus put back.
QCoro::Task<> EntryMarking::exitCheck(LimitRow row, bool autoTwin)
{
    const OutputLimitRow &own = autoTwin ? m_context.twinRow(row) : m_context.manualRow(row);
    const OutputLimitRow &top = autoTwin ? m_context.twinRow(LimitRow::Top) : m_context.manualRow(LimitRow::Top);
    const OutputLimitRow &bottom = autoTwin ? m_context.twinRow(LimitRow::Bottom) : m_context.manualRow(LimitRow::Bottom);
    // Each limit is checked against the opposite limit's up-down on the same page.
    int otherPosition = 0;
    // Dropout has no opposite limit and passes 0.
    if (row == LimitRow::Top)
        otherPosition = bottom.percentUpDown->position();
    else if (row == LimitRow::Bottom)
        otherPosition = top.percentUpDown->position();

    // The text, the opposite position and the stored limit are all read before the message is
    // shown, so the result does not depend on what changes while it is open.
    const PercentExitCheck check =
        OutputLimitRules::checkPercentExit(row, own.percentEntry->text(), otherPosition, storedLimit(row));
    if (check.valid)
        co_return;
    // The entry may be destroyed while the coroutine waits for the message, and the guarded
    // pointer then turns null.
    const QPointer<QLineEdit> entry = own.percentEntry;
    // One flag serves all six entries, so focus moving among any of them during the message starts
    // no second check. It is cleared before the focus goes back, so that the next departure is
    // checked again.
    m_inExitCheck = true;
    co_await m_context.error(check.message, {});
    m_inExitCheck = false;
    if (!entry)
        co_return;
    // Setting the text triggers textChanged, so the restored value is also marked and copied to
    // the twin without further code here.
    entry->setText(check.restoredText);
    entry->setFocus();
}

// The filter only observes: each path hands the event to the base class, so the entry still does
// its own focus-out work.
bool EntryMarking::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusOut || m_inExitCheck)
        return QObject::eventFilter(watched, event);
    // Leaving the window (another application, a popup) is not leaving the entry.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return QObject::eventFilter(watched, event);

    using Handler = QCoro::Task<> (EntryMarking::*)();
    struct ExitHandler {
        QLineEdit *entry;
        Handler handler;
    };
    // A percent entry that gets the event filter in connectEntries also needs a row here,
    // otherwise its focus loss is noticed but not checked.
    const ExitHandler handlers[] = {
        {m_context.manual.EdPwmTop(), &EntryMarking::EdPwmTopExit},
        {m_context.manual.EdPwmBot(), &EntryMarking::EdPwmBotExit},
        {m_context.manual.EdPwmDrop(), &EntryMarking::EdPwmDropExit},
        {m_context.twins.top.percentEntry, &EntryMarking::EdPwmTop2Exit},
        {m_context.twins.bottom.percentEntry, &EntryMarking::EdPwmBot2Exit},
        {m_context.twins.dropout.percentEntry, &EntryMarking::EdPwmDrop2Exit},
    };
    for (const ExitHandler &h : handlers) {
        if (h.entry == watched) {
            // The check is started and not awaited, so the focus change completes while a message
            // may still be open.
            runGuarded(m_context.session.prompts, (this->*h.handler)());
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Changes colours only and compares nothing, so it suits a moment when the entries have just been
// filled from the stored values. It ignores which page is active, unlike the change handlers.
void EntryMarking::paintAllNormal()
{
    const ManualSetupPage &page = m_context.manual;
    for (QLineEdit *entry : {page.EdRange(), page.EdShift(), page.EDataFilter(), page.EdActivatorResponse(),
                             page.EdOutputOffset(), page.EdHighProximityLevel(), page.EdLowProximityLevel()})
        EntryPaint::paintNormal(entry);
    // Three rows, two pages and two units give twelve limit entries, besides the seven integer
    // entries above.
    for (LimitRow row : {LimitRow::Top, LimitRow::Bottom, LimitRow::Dropout}) {
        for (const OutputLimitRow *r : {&m_context.manualRow(row), &m_context.twinRow(row)}) {
            EntryPaint::paintNormal(r->voltsEntry);
            EntryPaint::paintNormal(r->percentEntry);
        }
    }
}
