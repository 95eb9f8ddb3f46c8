// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct Session;

/// The "Auto Setup" page (TabAutoSet).
class AutoSetupPage : public QWidget
{
    Q_OBJECT

public:
    explicit AutoSetupPage(Session &session, QWidget *parent = nullptr);

private:
    Session &m_session;
};
