// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reprogramming.h"

#include "BusyIndicator.h"
#include "ConfigContext.h"
#include "ConfigWriter.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"

#include <QWidget>

Reprogramming::Reprogramming(const ConfigContext &context)
    : m_context(context)
{
}

void Reprogramming::RestoreSettingsClick()
{
    SensorLink &link = m_context.session.link;
    {
        BusyScope busy(m_context.session.busy);
        link.stopCheckTimer();
        m_context.writer.WriteConfigText(m_context.session.state.RestoreText);
        if (!m_context.terminalActive() && !link.flags().CommsFailed)
            link.startCheckTimer();
    }
    const AutoSetupTwins &twins = m_context.twins;
    for (QWidget *marker : {twins.MinSetPoint, twins.MaxSetPoint, twins.SwitchClosed, twins.SwitchOpen}) {
        if (marker)
            marker->hide();
    }
}

void Reprogramming::Program1Click()
{
    const PromptService::Answer answer = m_context.session.prompts.message(
        QStringLiteral("Ensure sensor is connected for programming."), QStringLiteral("Warning"),
        PromptService::Buttons::OkCancel);
    if (answer != PromptService::Answer::Ok)
        return;
    BusyScope busy(m_context.session.busy);
    // A copy: the re-read inside the write replaces the stored text.
    const QString text = m_context.session.state.ConfigText;
    if (m_context.writer.WriteConfigText(text))
        m_context.reread(false);
}
