// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphDisplay.h"

#include "GraphPage.h"
#include "HandlerGuard.h"
#include "PromptService.h"
#include "Session.h"
#include "SessionModel.h"
#include "WindowCapture.h"

#include <QDir>
#include <QPushButton>

GraphDisplay::GraphDisplay(Session &session, GraphPage &page, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
    , m_stream(session)
    , m_views(session, page)
    , m_loop(session, page, m_views, m_stream)
{
    connect(&m_page, &GraphPage::pageShown, this,
            [this] { runGuarded(m_session.prompts, [this] { TabSheet6Show(); }); });
    connect(&m_page, &GraphPage::pageHidden, this,
            [this] { runGuarded(m_session.prompts, [this] { TabSheet6Hide(); }); });
    connect(m_page.BtnStartGraph(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts, m_loop.BtnStartGraphClick()); });
    connectButton(m_page.BtnStopGraph(), [this] { BtnStopGraphClick(); });
    connectButton(m_page.BtnResetGraph(), [this] { BtnResetGraphClick(); });
    connect(m_page.BtnCapture(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts, BtnCaptureClick()); });
}

template<typename Handler>
void GraphDisplay::connectButton(QPushButton *button, Handler handler)
{
    connect(button, &QPushButton::clicked, this,
            [this, handler] { runGuarded(m_session.prompts, handler); });
}

void GraphDisplay::startRun()
{
    if (m_loop.isRunning() || !m_page.BtnStartGraph()->isEnabled())
        return;
    runGuarded(m_session.prompts, m_loop.BtnStartGraphClick());
}

void GraphDisplay::TabSheet6Show()
{
    m_views.create();
}

void GraphDisplay::TabSheet6Hide()
{
    m_views.free();
    m_page.BtnStopGraph()->setEnabled(false);
    m_loop.stopForHiddenPage();
}

void GraphDisplay::BtnStopGraphClick()
{
    m_views.clearShown();
    m_page.BtnStopGraph()->setEnabled(false);
    m_loop.stop();
}

void GraphDisplay::BtnResetGraphClick()
{
    m_views.resetChart();
}

QCoro::Task<> GraphDisplay::BtnCaptureClick()
{
    const QImage image = WindowCapture::grab(*m_page.window());
    const QString path = QDir::toNativeSeparators(QDir::current().absoluteFilePath(CaptureFileName));
    // The current folder is nowhere the user chose: the status bar says
    // which one it was.
    if (const std::optional<QString> error = WindowCapture::saveBitmap(image, path)) {
        m_session.model.setStatusMessage(CaptureFailedText.arg(path));
        co_await m_session.prompts.message(*error, QStringLiteral("Error"));
        co_return;
    }
    m_session.model.setStatusMessage(CapturedText.arg(path));
}
