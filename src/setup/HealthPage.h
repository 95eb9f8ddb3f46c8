// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct Session;

/// The "Health Check" page (TabHealth).
class HealthPage : public QWidget
{
    Q_OBJECT

public:
    explicit HealthPage(Session &session, QWidget *parent = nullptr);

private:
    Session &m_session;
};
