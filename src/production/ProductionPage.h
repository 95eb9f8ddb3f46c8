// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
struct Session;

/// The "Production" page (TabSheet9): the system offset calibration's
/// buttons and its report. The page only lays the controls out.
class ProductionPage : public QWidget
{
    Q_OBJECT

public:
    explicit ProductionPage(Session &session, QWidget *parent = nullptr);

    QGroupBox *calibrationGroup() const { return m_group; }
    QPushButton *BtnCalOffset() const { return m_btnCalOffset; }
    QPushButton *BtnTestCal() const { return m_btnTestCal; }
    QPlainTextEdit *REcalData() const { return m_reCalData; }

private:
    Session &m_session;

    QGroupBox *m_group = nullptr;
    QPushButton *m_btnCalOffset = nullptr;
    QPushButton *m_btnTestCal = nullptr;
    QPlainTextEdit *m_reCalData = nullptr;
};
