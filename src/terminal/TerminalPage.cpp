// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalPage.h"

#include "Session.h"

TerminalPage::TerminalPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabSheet5"));
}
