// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProductionPage.h"

#include "Session.h"

// Names the page widget and keeps a reference to the session, which must outlive it.
ProductionPage::ProductionPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabSheet9"));
}
