// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageSwitcher.h"

#include "AutoSetupPage.h"
#include "GraphPage.h"
#include "HealthPage.h"
#include "ManualSetupPage.h"
#include "OptionMenus.h"
#include "ProductionPage.h"
#include "PromptService.h"
#include "RadioGroup.h"
#include "SensorDetector.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionFlags.h"
#include "TerminalPage.h"

#include <QFrame>
#include <QPlainTextEdit>

// Runs the work that follows a page change as one fixed sequence over the session's sensor link
// and flags, which the two pollers share. The check timer is stopped first, and later steps start
// it again only for pages that want it and only while communication has not failed. The poll loops
// come late because the steps behind them wait until they return.
PageSwitcher::PageSwitcher(Session &session, SensorDetector &detector, OptionMenus &layout, const MainPages &pages,
                           const CommandReplies &replies, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_detector(detector)
    , m_layout(layout)
    , m_pages(pages)
    , m_autoSetupPoller(session, pages.autoSetup, pages.terminal, replies)
    , m_healthPoller(new HealthPoller(session, pages.health, pages.terminal, this))
{
}

void PageSwitcher::PageControl1Change()
{
    SensorLink &link = m_session.link;
    SessionFlags &flags = m_session.flags;
    // Reads ActivePage through the reference at each call; keeping an answer in a variable would
    // let later steps act on a page already left.
    const auto active = [&flags](auto... pages) { return ((flags.ActivePage == pages) || ...); };

    link.stopCheckTimer();
    if (active(Page::Terminal))
        m_pages.terminal.MMresponse()->clear();

    if (active(Page::ManualSetup, Page::Terminal, Page::HealthCheck) && !link.flags().CommsFailed) {
        flags.GraphRunning = false;
        link.delay(RereadDelayMs);
        m_detector.reread(true);
        m_pages.manual.paintEntriesNormal();
        if (!active(Page::Terminal, Page::HealthCheck))
            link.startCheckTimer();
        m_pages.terminal.MMresponse()->clear();
    }

    // Stops the timer once more, since the active page may have become one of these after the
    // start above.
    if (active(Page::Terminal, Page::Production, Page::HealthCheck))
        link.stopCheckTimer();

    if (active(Page::Production)) {
        m_pages.production.REcalData()->clear();
        m_session.prompts.message(ProductionNotice, QStringLiteral("Info"));
    }

    if (active(Page::GraphDisplay)) {
        m_pages.graph.RgSwitchStatus()->setItemIndex(-1);
        if (!link.flags().CommsFailed)
            link.startCheckTimer();
        flags.GraphRunning = false;
    }

    // The poll runs inside this call, so the tests below see whichever page is active once it has
    // ended.
    if (active(Page::AutoSetup) && m_pages.autoSetup.Panel20()->isEnabled()) {
        m_layout.ShowOutputLayout();
        m_autoSetupPoller.AutoSetupPoll();
    }

    if (active(Page::HealthCheck) && m_pages.health.Panel19()->isEnabled())
        m_healthPoller->HealthPoll();

    if (active(Page::ManualSetup))
        m_layout.ShowOutputLayout();
}
