// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reprogramming.h"

#include "BusyIndicator.h"
#include "ConfigContext.h"
#include "ConfigWriter.h"
#include "ConnectionCheck.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"

#include <QWidget>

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
        co_await m_context.writer.WriteConfigText(m_context.session.state.RestoreText, stop);
        if (stop.cancelled())
            co_return;
        if (!m_context.terminalActive() && !m_context.session.link.flags().CommsFailed)
            m_context.session.check.start();
    }
    const AutoSetupTwins &twins = m_context.twins;
    for (QWidget *marker : {twins.MinSetPoint, twins.MaxSetPoint, twins.SwitchClosed, twins.SwitchOpen}) {
        if (marker)
            marker->hide();
    }
}

QCoro::Task<> Reprogramming::Program1Click()
{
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
    const QString text = m_context.session.state.ConfigText;
    if (co_await m_context.writer.WriteConfigText(text, stop) && !stop.cancelled())
        co_await m_context.reread(false, stop);
}
