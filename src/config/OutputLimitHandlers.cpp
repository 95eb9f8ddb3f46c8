// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputLimitHandlers.h"

#include "ButtonsDisabled.h"
#include "ConfigContext.h"
#include "ConfigWriter.h"
#include "EntryPaint.h"
#include "IntegerSetHandlers.h"
#include "IntegerSetter.h"
#include "ManualSetupPage.h"
#include "Sensor.h"
#include "SensorState.h"
#include "Session.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QLineEdit>
#include <QPushButton>

OutputLimitHandlers::OutputLimitHandlers(const ConfigContext &context, IntegerSetHandlers &integerSetters)
    : m_context(context)
    , m_integerSetters(integerSetters)
{
}

void OutputLimitHandlers::BtnSetTopLimitClick()
{
    setLimit(LimitRow::Top);
}

void OutputLimitHandlers::BtnSetBottomLimitClick()
{
    setLimit(LimitRow::Bottom);
}

void OutputLimitHandlers::BtnSetDropoutClick()
{
    setLimit(LimitRow::Dropout);
}

void OutputLimitHandlers::BtnSetTopClick()
{
    handOver(LimitRow::Top);
}

void OutputLimitHandlers::BtnSetBotClick()
{
    handOver(LimitRow::Bottom);
}

void OutputLimitHandlers::BtnSetDropClick()
{
    handOver(LimitRow::Dropout);
}

void OutputLimitHandlers::setLimit(LimitRow row)
{
    const OutputLimitRow &manual = m_context.manualRow(row);
    const OutputLimitRow &twin = m_context.twinRow(row);
    // Both pages' buttons: the same write must not start twice.
    ButtonsDisabled disabled{manual.setButton, twin.setButton};

    if (!m_context.pwmOutput()) {
        const ManualSetupPage &page = m_context.manual;
        QString otherText;
        if (row == LimitRow::Top)
            otherText = page.EdBottomOutputLimit()->displayText();
        else if (row == LimitRow::Bottom)
            otherText = page.EdTopOutputLimit()->displayText();
        const Sensor &sensor = m_context.sensor();
        const OutputModel model{sensor.VoltsPerCount(), sensor.MaxOutputVolts(), sensor.IsTwoCoil()};
        const LimitCheck check = OutputLimitRules::checkVolts(row, manual.voltsEntry->displayText(), otherText, model);
        switch (check.outcome) {
        case LimitCheck::Outcome::DoesNotParse:
            m_context.reread(false);
            return;
        case LimitCheck::Outcome::Invalid:
            m_context.error(check.message);
            manual.voltsEntry->clear();
            twin.voltsEntry->clear();
            (m_context.manualSetupActive() ? manual.voltsEntry : twin.voltsEntry)->setFocus();
            return;
        case LimitCheck::Outcome::Valid:
            writeLimit(row, check.counts);
            EntryPaint::paintNormal(manual.voltsEntry);
            EntryPaint::paintNormal(twin.voltsEntry);
            return;
        }
        return;
    }

    const ManualSetupPage &page = m_context.manual;
    const LimitCheck check = OutputLimitRules::checkPercent(row, page.UdPwmTop()->position(),
                                                            page.UdPwmBot()->position(), page.UdPwmDrop()->position());
    if (!check.isValid()) {
        m_context.error(check.message);
        return;
    }
    writeLimit(row, check.counts);
    EntryPaint::paintNormal(manual.percentEntry);
    EntryPaint::paintNormal(twin.percentEntry);
}

void OutputLimitHandlers::writeLimit(LimitRow row, qint32 counts)
{
    SensorConfig &config = m_context.config();
    ConfigWriter &writer = m_context.writer;
    if (row == LimitRow::Dropout) {
        // The dropout level is held as received: no offset, no rotary path.
        config.DropoutLevel = counts;
        writer.writeParameter(QStringLiteral("CalD"), counts);
        return;
    }
    const bool top = row == LimitRow::Top;
    (top ? config.TopOutputLimit : config.BottomOutputLimit) = counts;
    if (m_context.isRotary()) {
        // A rotary sensor's output offset depends on both limits, so they
        // are written together with range and shift.
        m_integerSetters.RewriteRotaryOutput();
        return;
    }
    writer.writeParameter(top ? QStringLiteral("CalT") : QStringLiteral("CalB"),
                          IntegerSetter::offsetFieldWireValue(counts, false, m_context.session.state.ConfigOffset));
}

void OutputLimitHandlers::handOver(LimitRow row)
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
    setLimit(row);
}
