// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupPage.h"

#include "Session.h"

AutoSetupPage::AutoSetupPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabAutoSet"));
}
