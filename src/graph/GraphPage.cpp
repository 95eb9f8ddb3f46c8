// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphPage.h"

#include "RadioGroup.h"
#include "Session.h"

#include <QFrame>
#include <QPushButton>

namespace {

QPushButton *runButton(QWidget *page, const QString &name, const QString &caption, int left)
{
    auto *button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setGeometry(left, 316, 65, 17);
    button->setAutoDefault(false);
    return button;
}

QFrame *holder(QWidget *page, const QString &name, const QRect &area)
{
    auto *frame = new QFrame(page);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(area);
    return frame;
}

} // namespace

GraphPage::GraphPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabSheet6"));

    m_chartHolder = holder(this, QStringLiteral("ChartHolder"), ChartArea);
    m_linearDisplayHolder = holder(this, QStringLiteral("LinearDisplayHolder"), LinearDisplayArea);

    m_panel3 = new QFrame(this);
    m_panel3->setObjectName(QStringLiteral("Panel3"));
    m_panel3->setGeometry(408, 0, 81, 225);
    m_rgSwitchStatus = new RadioGroup(QStringLiteral("Switch o/p"), {QStringLiteral("Open"), QStringLiteral("Closed")},
                                      m_panel3);
    m_rgSwitchStatus->setObjectName(QStringLiteral("RgSwitchStatus"));
    m_rgSwitchStatus->setGeometry(8, 40, 65, 145);
    // The switch state is shown, never chosen.
    m_panel3->setEnabled(false);

    m_btnStartGraph = runButton(this, QStringLiteral("BtnStartGraph"), QStringLiteral("Start"), 176);
    m_btnStopGraph = runButton(this, QStringLiteral("BtnStopGraph"), QStringLiteral("Stop"), 248);
    m_btnResetGraph = runButton(this, QStringLiteral("BtnResetGraph"), QStringLiteral("Reset"), 320);
    m_btnCapture = runButton(this, QStringLiteral("BtnCapture"), QStringLiteral("Capture"), 392);
    // Nothing runs until Start.
    m_btnStopGraph->setEnabled(false);
}
