// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManualSetupPage.h"

#include "Session.h"

ManualSetupPage::ManualSetupPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabSheet4"));
}
