// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageSwitcher.h"

#include "AutoSetupPage.h"
#include "ConnectionCheck.h"
#include "Detection.h"
#include "GraphPage.h"
#include "HandlerGuard.h"
#include "HealthPage.h"
#include "LinkOwner.h"
#include "ManualSetupPage.h"
#include "OptionMenus.h"
#include "ProductionPage.h"
#include "PromptService.h"
#include "RadioGroup.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "TerminalPage.h"
#include "Waits.h"

#include <QFrame>

PageSwitcher::PageSwitcher(Session &session, Detection &detection, OptionMenus &layout, const MainPages &pages,
                           QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_detection(detection)
    , m_layout(layout)
    , m_pages(pages)
    , m_autoSetupPoller(session, pages.autoSetup)
    , m_healthPoller(new HealthPoller(session, pages.health, this))
{
}

QCoro::Task<> PageSwitcher::PageControl1Change()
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
        m_pages.manual.paintEntriesNormal();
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
        m_pages.graph.RgSwitchStatus()->setItemIndex(-1);
        if (!m_session.link.flags().CommsFailed)
            check.start();
    }

    if (active(Page::AutoSetup) && m_pages.autoSetup.Panel20()->isEnabled())
        m_layout.ShowOutputLayout();
    // The poll is an activity of its own: it takes the link once this page
    // change has given it back.
    startLivePoll();

    if (active(Page::ManualSetup))
        m_layout.ShowOutputLayout();
}

void PageSwitcher::startLivePoll()
{
    const SessionModel &model = m_session.model;
    if (model.isActive(Page::AutoSetup) && m_pages.autoSetup.Panel20()->isEnabled() && !m_autoSetupPoller.isRunning())
        runGuarded(m_session.prompts, m_autoSetupPoller.AutoSetupPoll());
    if (model.isActive(Page::HealthCheck) && m_pages.health.Panel19()->isEnabled() && !m_healthPoller->isRunning())
        runGuarded(m_session.prompts, m_healthPoller->HealthPoll());
}
