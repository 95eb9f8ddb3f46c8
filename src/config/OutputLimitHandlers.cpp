// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputLimitHandlers.h"

#include "ButtonsDisabled.h"
#include "ConfigContext.h"
#include "ConfigWriter.h"
#include "EntryPaint.h"
#include "IntegerSetHandlers.h"
#include "IntegerSetter.h"
#include "LinkOwner.h"
#include "ManualSetupPage.h"
#include "Sensor.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionModel.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QLineEdit>
#include <QPushButton>

// Checks an output limit entered in volts or percent, converts it to counts, stores it and sends
// it. The Manual Setup buttons go straight to setLimit; the Auto Setup buttons first copy their
// value into the Manual Setup row through handOver and then take the same path. setLimit validates
// before it waits for the link, and writeLimit then picks the route: a plain parameter for
// dropout, the joint rewrite for a rotary sensor's limits, or an offset-adjusted parameter for a
// linear one.
OutputLimitHandlers::OutputLimitHandlers(const ConfigContext &context, IntegerSetHandlers &integerSetters)
    : m_context(context)
    , m_integerSetters(integerSetters)
{
}

QCoro::Task<> OutputLimitHandlers::BtnSetTopLimitClick()
{
    co_await setLimit(LimitRow::Top);
}

QCoro::Task<> OutputLimitHandlers::BtnSetBottomLimitClick()
{
    co_await setLimit(LimitRow::Bottom);
}

QCoro::Task<> OutputLimitHandlers::BtnSetDropoutClick()
{
    co_await setLimit(LimitRow::Dropout);
}

QCoro::Task<> OutputLimitHandlers::BtnSetTopClick()
{
    co_await handOver(LimitRow::Top);
}

QCoro::Task<> OutputLimitHandlers::BtnSetBotClick()
{
    co_await handOver(LimitRow::Bottom);
}

QCoro::Task<> OutputLimitHandlers::BtnSetDropClick()
{
    co_await handOver(LimitRow::Dropout);
}

// Reads its value from the Manual Setup row only, so a value typed on the other page has to be
// handed over first. Validation comes before the link is requested, so a rejected value is
// reported without waiting for it.
QCoro::Task<> OutputLimitHandlers::setLimit(LimitRow row)
{
    const OutputLimitRow &manual = m_context.manualRow(row);
    const OutputLimitRow &twin = m_context.twinRow(row);
    // Both pages' buttons: the same write must not start twice.
    ButtonsDisabled disabled{manual.setButton, twin.setButton};
    const ActivityScope action = m_context.userAction(QStringLiteral("Set output limit"));
    const StopToken stop = action.stop();

    if (!m_context.pwmOutput()) {
        const ManualSetupPage &page = m_context.manual;
        // Top and bottom are checked against each other; for dropout this stays empty, as it has
        // no counterpart here.
        QString otherText;
        if (row == LimitRow::Top)
            otherText = page.EdBottomOutputLimit()->displayText();
        else if (row == LimitRow::Bottom)
            otherText = page.EdTopOutputLimit()->displayText();
        const Sensor &sensor = m_context.sensor();
        const OutputModel model{sensor.VoltsPerCount(), sensor.MaxOutputVolts(), sensor.IsTwoCoil()};
        const LimitCheck check = OutputLimitRules::checkVolts(row, manual.voltsEntry->displayText(), otherText, model);
        switch (check.outcome) {
        // Text that is not a number sends nothing and shows no message; the re-read is the whole
        // response.
        case LimitCheck::Outcome::DoesNotParse:
            if (co_await action.acquire())
                co_await m_context.reread(false, stop);
            co_return;
        case LimitCheck::Outcome::Invalid:
            co_await m_context.error(check.message, stop);
            if (stop.cancelled())
                co_return;
            // Cleared only after the message has been awaited, and on both pages so that they stay
            // alike. The focus goes to the entry on the page in use, ready for a new value.
            manual.voltsEntry->clear();
            twin.voltsEntry->clear();
            (m_context.manualSetupActive() ? manual.voltsEntry : twin.voltsEntry)->setFocus();
            co_return;
        case LimitCheck::Outcome::Valid:
            if (!co_await action.acquire())
                co_return;
            co_await writeLimit(row, check.counts, stop);
            if (stop.cancelled())
                co_return;
            EntryPaint::paintNormal(manual.voltsEntry);
            EntryPaint::paintNormal(twin.voltsEntry);
            co_return;
        }
        // Keeps the volts path from running on into the percent checks below.
        co_return;
    }

    const ManualSetupPage &page = m_context.manual;
    // All three positions are passed whichever row is being set, so the check can weigh the row
    // against the others. Unlike the volts path, a rejected value stays in its control.
    const LimitCheck check = OutputLimitRules::checkPercent(row, page.UdPwmTop()->position(),
                                                            page.UdPwmBot()->position(), page.UdPwmDrop()->position());
    if (!check.isValid()) {
        co_await m_context.error(check.message, stop);
        co_return;
    }
    if (!co_await action.acquire())
        co_return;
    co_await writeLimit(row, check.counts, stop);
    if (stop.cancelled())
        co_return;
    EntryPaint::paintNormal(manual.percentEntry);
    EntryPaint::paintNormal(twin.percentEntry);
}

// The caller must already hold the link, as this method does not request it. The count is stored
// before anything is sent.
QCoro::Task<> OutputLimitHandlers::writeLimit(LimitRow row, qint32 counts, StopToken stop)
{
    ConfigWriter &writer = m_context.writer;
    writer.takeSent();
    // A pointer to member lets one read and one assignment serve all three fields; it and the name
    // below must choose the same field for each row, or the record would name the wrong one.
    qint32 SensorConfig::*const field = row == LimitRow::Dropout ? &SensorConfig::DropoutLevel
                                        : row == LimitRow::Top   ? &SensorConfig::TopOutputLimit
                                                                 : &SensorConfig::BottomOutputLimit;
    const QString name = row == LimitRow::Dropout ? QStringLiteral("DropoutLevel")
                         : row == LimitRow::Top   ? QStringLiteral("TopOutputLimit")
                                                  : QStringLiteral("BottomOutputLimit");
    // Must be read before changeConfig overwrites the field, or the record would show the new
    // value as the old one.
    const QString before = QString::number(m_context.config().*field);
    m_context.changeConfig([field, counts](SensorConfig &config) { config.*field = counts; });
    if (row == LimitRow::Dropout) {
        // The dropout level is held as received: no offset, no rotary path.
        co_await writer.writeParameter(QStringLiteral("CalD"), counts, stop);
    } else if (m_context.isRotary()) {
        // A rotary sensor's output offset depends on both limits, so they
        // are written together with range and shift.
        co_await m_integerSetters.RewriteRotaryOutput(stop);
    } else {
        co_await writer.writeParameter(row == LimitRow::Top ? QStringLiteral("CalT") : QStringLiteral("CalB"),
                                       IntegerSetter::offsetFieldWireValue(counts, false,
                                                                           m_context.session.model.state().ConfigOffset),
                                       stop);
    }
    // A cancelled write leaves no record. The confirmation is left empty because no re-read is
    // made here to compare the value with.
    if (!stop.cancelled())
        m_context.reportWrite(name, before, QString::number(counts), std::nullopt);
}

// The copy must come first, since setLimit reads the Manual Setup row and not the twin. Only the
// control for the present output kind is copied: the percent position for PWM, the volts text for
// analogue.
QCoro::Task<> OutputLimitHandlers::handOver(LimitRow row)
{
    const OutputLimitRow &manual = m_context.manualRow(row);
    const OutputLimitRow &twin = m_context.twinRow(row);
    if (m_context.pwmOutput())
        manual.percentUpDown->setPosition(twin.percentUpDown->position());
    else
        // As shown, unfilled positions included: the masked entry's text()
        // leaves them out, which would close the gaps ("4._5" as "4.5").
        manual.voltsEntry->setText(twin.voltsEntry->displayText());
    // The Manual Setup handler runs directly: its button may be hidden on an
    // inactive page, and a button's click does nothing while it is disabled.
    co_await setLimit(row);
}
