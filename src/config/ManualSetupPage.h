// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct Session;

/// The "Manual Setup" page (TabSheet4).
class ManualSetupPage : public QWidget
{
    Q_OBJECT

public:
    explicit ManualSetupPage(Session &session, QWidget *parent = nullptr);

private:
    Session &m_session;
};
