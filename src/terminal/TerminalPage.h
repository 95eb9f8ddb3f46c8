// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct Session;

/// The "Terminal" page (TabSheet5).
class TerminalPage : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalPage(Session &session, QWidget *parent = nullptr);

private:
    Session &m_session;
};
