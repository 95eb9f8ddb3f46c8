// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reprogramming.h"

#include "BusyIndicator.h"
#include "ConfigContext.h"
#include "ConfigWriter.h"
#include "ConnectionCheck.h"
#include "ConfigFields.h"
#include "PromptService.h"
#include "RecordFactory.h"
#include "SessionModel.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"

#include <QWidget>

// Writes a stored configuration reply to the connected sensor and reports whether the sensor then
// holds the same fields. Both click handlers are coroutines that acquire an action, mark the
// session busy, hand their text to the shared writer and compare it with the reply the session
// model holds afterwards. The stop token is checked after each awaited write or read, so a
// cancelled action ends without a report.
Reprogramming::Reprogramming(const ConfigContext &context)
    : m_context(context)
{
}

QCoro::Task<> Reprogramming::RestoreSettingsClick()
{
    const ActivityScope action = m_context.userAction(QStringLiteral("Restore"));
    if (!co_await action.acquire())
        co_return;
    const StopToken stop = action.stop();
    {
        BusyScope busy(m_context.session.busy);
        m_context.session.check.stop();
        // Held by value across the write, because the report needs the text that was sent even if
        // the state changes meanwhile.
        const QString restoreText = m_context.session.model.state().RestoreText;
        m_context.writer.takeSent();
        const bool sent = co_await m_context.writer.WriteConfigText(restoreText, stop);
        if (stop.cancelled())
            co_return;
        reportRestore(restoreText, sent);
        if (!m_context.terminalActive() && !m_context.session.link.flags().CommsFailed)
            m_context.session.check.start();
    }
    const AutoSetupTwins &twins = m_context.twins;
    // Reached after a failed write as well as a good one, but not after a cancelled one. A twin
    // may be null.
    for (QWidget *marker : {twins.MinSetPoint, twins.MaxSetPoint, twins.SwitchClosed, twins.SwitchOpen}) {
        if (marker)
            marker->hide();
    }
}

QCoro::Task<> Reprogramming::Program1Click()
{
    // Asked before the action is acquired, so nothing is held while the dialog is open and
    // declining has no effect.
    const PromptService::Answer answer = co_await m_context.session.prompts.message(
        QStringLiteral("Ensure sensor is connected for programming."), QStringLiteral("Warning"),
        PromptService::Buttons::OkCancel);
    if (answer != PromptService::Answer::Ok)
        co_return;
    const ActivityScope action = m_context.userAction(QStringLiteral("Program"));
    if (!co_await action.acquire())
        co_return;
    const StopToken stop = action.stop();
    BusyScope busy(m_context.session.busy);
    // This frame's copy: the re-read inside the write replaces the stored text.
    const QString text = m_context.session.model.state().ConfigText;
    const QString before = m_context.session.model.state().ConfigText;
    m_context.writer.takeSent();
    if (co_await m_context.writer.WriteConfigText(text, stop) && !stop.cancelled()) {
        // The result must be part of the verdict: if the re-read fails, the stored text may still
        // be the one just written, and comparing alone would then report a match.
        const bool read = co_await m_context.reread(false, stop);
        if (!stop.cancelled())
            m_context.reportWrite(QStringLiteral("Configuration (Program)"), before, text,
                                  read && matches(text, m_context.session.model.state().ConfigText));
    }
}

bool Reprogramming::matches(const QString &written, const QString &read)
{
    return ConfigFields::differing(read, written).isEmpty();
}

void Reprogramming::reportRestore(const QString &restoreText, bool sent) const
{
    SessionModel &model = m_context.session.model;
    const QString now = model.state().ConfigText;
    const bool matched = sent && !m_context.session.link.flags().CommsFailed && matches(restoreText, now);
    // The match is left empty when nothing was sent, which keeps "not compared" apart from
    // "compared and different".
    RecordFactory::Restore values{restoreText, m_context.writer.takeSent(), sent ? std::optional(matched) : std::nullopt,
                                  now};
    const ActionRecord::Outcome outcome = !sent || !matched ? ActionRecord::Outcome::Fail : ActionRecord::Outcome::Pass;
    const QString reason = !sent      ? ConfigWriter::unwritableTextMessage()
                           : !matched ? QStringLiteral("the sensor reports another configuration afterwards")
                                      : QString();
    model.reportAction(RecordFactory::restore(model.recordedSensor(), values, outcome, reason));
}
