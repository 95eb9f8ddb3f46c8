// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageChange.h"

#include "ConnectionCheck.h"
#include "Detection.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"

PageChange::PageChange(Session &session, Detection &detection, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_detection(detection)
{
}

QCoro::Task<> PageChange::PageControl1Change()
{
    SessionModel &model = m_session.model;
    ConnectionCheck &check = m_session.check;
    const auto active = [&model](auto... pages) { return ((model.activePage() == pages) || ...); };
    const ActivityScope change = m_session.owner.begin(ActivityKind::PageChange, QStringLiteral("Page change"));
    if (!change)
        co_return;
    const StopToken stop = change.stop();

    check.stop();
    if (active(Page::Terminal))
        model.clearHistory();

    if (active(Page::ManualSetup, Page::Terminal, Page::HealthCheck) && !m_session.link.flags().CommsFailed) {
        // The link is this page change's once a running graph or poll has
        // had its exchange answered; a later page change takes over.
        if (!co_await change.acquire())
            co_return;
        if (!co_await delayFor(RereadDelay, stop))
            co_return;
        co_await m_detection.InterrogateSensor(true, stop);
        if (stop.stopRequested())
            co_return;
        model.showEntriesAsStored();
        if (!active(Page::Terminal, Page::HealthCheck))
            check.start();
        model.clearHistory();
        change.release();
    }

    if (active(Page::Terminal, Page::Production, Page::HealthCheck))
        check.stop();

    if (active(Page::Production)) {
        model.clearProductionReport();
        co_await m_session.prompts.message(ProductionNotice, QStringLiteral("Info"), PromptService::Buttons::Ok, stop);
        if (stop.stopRequested())
            co_return;
    }

    if (active(Page::GraphDisplay)) {
        model.clearSwitchState();
        if (!m_session.link.flags().CommsFailed)
            check.start();
    }

    if (active(Page::AutoSetup) && model.autoSetupAvailable())
        model.layOutOutputLimits();
    // The poll is an activity of its own: it takes the link once this page
    // change has given it back.
    emit livePollDue();

    if (active(Page::ManualSetup))
        model.layOutOutputLimits();
}
