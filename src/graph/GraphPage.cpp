// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphPage.h"

#include "Session.h"

GraphPage::GraphPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabSheet6"));
}
