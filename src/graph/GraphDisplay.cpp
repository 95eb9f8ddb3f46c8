// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphDisplay.h"

#include "GraphPage.h"
#include "HandlerGuard.h"
#include "PromptService.h"
#include "Session.h"
#include "SessionFlags.h"
#include "WindowCapture.h"

#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

GraphDisplay::GraphDisplay(Session &session, GraphPage &page, const UpDown &udRange, const UpDown &udShift,
                           QPlainTextEdit &history, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
    , m_stream(session)
    , m_views(session, page, udRange, udShift)
    , m_loop(session, page, m_views, m_stream, history)
{
    m_session.flags.GraphRunning = true;

    connect(&m_page, &GraphPage::pageShown, this,
            [this] { runGuarded(m_session.prompts, [this] { TabSheet6Show(); }); });
    connect(&m_page, &GraphPage::pageHidden, this,
            [this] { runGuarded(m_session.prompts, [this] { TabSheet6Hide(); }); });
    connectButton(m_page.BtnStartGraph(), [this] { m_loop.BtnStartGraphClick(); });
    connectButton(m_page.BtnStopGraph(), [this] { BtnStopGraphClick(); });
    connectButton(m_page.BtnResetGraph(), [this] { BtnResetGraphClick(); });
    connectButton(m_page.BtnCapture(), [this] { BtnCaptureClick(); });
}

template<typename Handler>
void GraphDisplay::connectButton(QPushButton *button, Handler handler)
{
    connect(button, &QPushButton::clicked, this,
            [this, handler] { runGuarded(m_session.prompts, handler); });
}

void GraphDisplay::TabSheet6Show()
{
    m_views.create();
}

void GraphDisplay::TabSheet6Hide()
{
    m_views.free();
    m_page.BtnStopGraph()->setEnabled(false);
    m_session.flags.GraphRunning = false;
    settle(HideSettleMs);
}

void GraphDisplay::settle(int ms)
{
    // This runs while the page control is switching pages. Replies and
    // timers are handled while it waits; the user's clicks and keys wait
    // until the switch is complete, so that no second switch starts inside
    // the first.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void GraphDisplay::BtnStopGraphClick()
{
    m_views.clearShown();
    m_page.BtnStopGraph()->setEnabled(false);
    m_session.flags.GraphRunning = false;
}

void GraphDisplay::BtnResetGraphClick()
{
    m_views.resetChart();
}

void GraphDisplay::BtnCaptureClick()
{
    const QImage image = WindowCapture::grab(*m_page.window());
    const QString path = QDir::current().absoluteFilePath(CaptureFileName);
    if (const std::optional<QString> error = WindowCapture::saveBitmap(image, path))
        m_session.prompts.message(*error, QStringLiteral("Error"));
}
