// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphDisplay.h"

#include "GraphPage.h"
#include "HandlerGuard.h"
#include "PromptService.h"
#include "RadioGroup.h"
#include "SensorSession.h"
#include "SessionModel.h"
#include "WindowCapture.h"

#include <QDir>
#include <QPushButton>

// Joins the graph page's buttons and show and hide signals to the graph run, and the session
// model's signals back to the page and its views. Clicks go to the run, which answers through the
// model: a run beginning prepares the views, and each reading taken plots a point. The views are
// created when the page is shown and freed when it is hidden, which also stops the run.
GraphDisplay::GraphDisplay(SensorSession &session, GraphPage &page, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
    , m_views(session.parts(), page)
{
    PromptService &prompts = m_session.prompts();
    connect(&m_page, &GraphPage::pageShown, this, [this, &prompts] { runGuarded(prompts, [this] { TabSheet6Show(); }); });
    connect(&m_page, &GraphPage::pageHidden, this, [this, &prompts] { runGuarded(prompts, [this] { TabSheet6Hide(); }); });
    connect(m_page.BtnStartGraph(), &QPushButton::clicked, this,
            [this, &prompts] { runGuarded(prompts, m_session.graphRun().BtnStartGraphClick()); });
    connectButton(m_page.BtnStopGraph(), [this] { BtnStopGraphClick(); });
    connectButton(m_page.BtnResetGraph(), [this] { BtnResetGraphClick(); });
    connect(m_page.BtnCapture(), &QPushButton::clicked, this, [this, &prompts] { runGuarded(prompts, BtnCaptureClick()); });
    connectModel();
}

// The handler is copied into the connection, since the click comes long after this call has
// returned. It suits handlers that finish at once; the start and capture clicks are connected
// separately and hand runGuarded the result of the call.
template<typename Handler>
void GraphDisplay::connectButton(QPushButton *button, Handler handler)
{
    connect(button, &QPushButton::clicked, this, [this, handler] { runGuarded(m_session.prompts(), handler); });
}

void GraphDisplay::connectModel()
{
    const SessionModel &model = m_session.model();
    connect(&model, &SessionModel::graphRunBegan, this, &GraphDisplay::runBegan);
    connect(&model, &SessionModel::graphRunEnded, this, &GraphDisplay::runEnded);
    connect(&model, &SessionModel::graphReadingTaken, this, [this] { m_views.plot(); });
    connect(&model, &SessionModel::switchStateShown, this,
            [this](SwitchState::Shown shown) { m_views.showSwitchState(shown); });
    // Entering the page shows neither "Open" nor "Closed".
    connect(&model, &SessionModel::switchStateCleared, this, [this] { m_page.RgSwitchStatus()->setItemIndex(-1); });
}

GraphRun &GraphDisplay::loop()
{
    return m_session.graphRun();
}

void GraphDisplay::runBegan()
{
    m_page.BtnStartGraph()->setEnabled(false);
    m_page.BtnStopGraph()->setEnabled(true);
    m_views.prepareRun();
}

// The Stop button is not touched here: BtnStopGraphClick() and TabSheet6Hide() disable it
// themselves.
void GraphDisplay::runEnded(bool closing)
{
    // Closing leaves the buttons as they were: the window is going.
    if (!closing)
        m_page.BtnStartGraph()->setEnabled(true);
}

void GraphDisplay::TabSheet6Show()
{
    m_views.create();
}

void GraphDisplay::TabSheet6Hide()
{
    m_views.free();
    m_page.BtnStopGraph()->setEnabled(false);
    m_session.graphRun().stopForHiddenPage();
}

void GraphDisplay::BtnStopGraphClick()
{
    m_views.clearShown();
    m_page.BtnStopGraph()->setEnabled(false);
    m_session.graphRun().stop();
}

void GraphDisplay::BtnResetGraphClick()
{
    m_views.resetChart();
}

QCoro::Task<> GraphDisplay::BtnCaptureClick()
{
    // Grabbed before this capture's status message or error box appears, so neither gets into the
    // picture.
    const QImage image = WindowCapture::grab(*m_page.window());
    const QString path = QDir::toNativeSeparators(QDir::current().absoluteFilePath(CaptureFileName));
    // The current folder is nowhere the user chose: the status bar says
    // which one it was.
    if (const std::optional<QString> error = WindowCapture::saveBitmap(image, path)) {
        // Set before the wait, so the status bar already names the path while the error box is
        // open.
        m_session.model().setStatusMessage(CaptureFailedText.arg(path));
        co_await m_session.prompts().message(*error, QStringLiteral("Error"));
        co_return;
    }
    m_session.model().setStatusMessage(CapturedText.arg(path));
}
