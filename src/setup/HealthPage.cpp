// SPDX-License-Identifier: GPL-3.0-or-later
#include "HealthPage.h"

#include "Session.h"

HealthPage::HealthPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabHealth"));
}
