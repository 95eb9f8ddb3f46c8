// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct Session;

/// The "Graph Display" page (TabSheet6).
class GraphPage : public QWidget
{
    Q_OBJECT

public:
    explicit GraphPage(Session &session, QWidget *parent = nullptr);

private:
    Session &m_session;
};
