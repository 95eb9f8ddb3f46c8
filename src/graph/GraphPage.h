// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QWidget>

class QFrame;
class QPushButton;
class RadioGroup;
struct Session;

/// The "Graph Display" page (TabSheet6): the run buttons, the switch state
/// and the places of the live displays. The page only lays the controls out;
/// the chart or dial is created over chartHolder() while the page is shown.
class GraphPage : public QWidget
{
    Q_OBJECT

public:
    /// Places on the page, as the page's own coordinates.
    static constexpr QRect ChartArea{0, 0, 408, 225};
    static constexpr QRect LinearDisplayArea{0, 232, 490, 73};

    explicit GraphPage(Session &session, QWidget *parent = nullptr);

    QPushButton *BtnStartGraph() const { return m_btnStartGraph; }
    QPushButton *BtnStopGraph() const { return m_btnStopGraph; }
    QPushButton *BtnResetGraph() const { return m_btnResetGraph; }
    QPushButton *BtnCapture() const { return m_btnCapture; }
    QFrame *Panel3() const { return m_panel3; }
    RadioGroup *RgSwitchStatus() const { return m_rgSwitchStatus; }
    /// Where the strip chart, its scale labels or the dial go (ChartArea).
    QFrame *chartHolder() const { return m_chartHolder; }
    /// Where LinearDisplay1 goes (LinearDisplayArea).
    QFrame *linearDisplayHolder() const { return m_linearDisplayHolder; }

private:
    Session &m_session;

    QPushButton *m_btnStartGraph = nullptr;
    QPushButton *m_btnStopGraph = nullptr;
    QPushButton *m_btnResetGraph = nullptr;
    QPushButton *m_btnCapture = nullptr;
    QFrame *m_panel3 = nullptr;
    RadioGroup *m_rgSwitchStatus = nullptr;
    QFrame *m_chartHolder = nullptr;
    QFrame *m_linearDisplayHolder = nullptr;
};
