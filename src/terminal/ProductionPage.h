// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct Session;

/// The "Production" page (TabSheet9).
class ProductionPage : public QWidget
{
    Q_OBJECT

public:
    explicit ProductionPage(Session &session, QWidget *parent = nullptr);

private:
    Session &m_session;
};
