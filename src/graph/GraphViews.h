// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SwitchState.h"

#include <QtGlobal>

class GraphPage;
struct Session;

/// What the Graph Display page shows and how each step of a run shows it:
/// the strip chart and its labels or the dial, the bar display and the
/// switch state. Every step touches a run-time control only while it
/// exists: a detection can change the sensor type while the page is shown,
/// and a page hidden during a run has freed them.
class GraphViews
{
public:
    GraphViews(Session &session, GraphPage &page);

    /// The page is shown: the dial for a rotary sensor, set up, with the
    /// bar's labels for it; the strip chart and its labels otherwise.
    void create();
    /// The page is hidden: every run-time control goes.
    void free();

    /// A run starts. The run-time controls are made to fit the sensor that
    /// is connected now, then given the run's scale: the dial's setup and a
    /// 0..1024 bar, or the chart's full scale, its labels and the bar's.
    void prepareRun();
    /// The model's data value on the bar and on the chart or dial.
    void plot();
    /// The switch state a switch reading selects; left alone when the
    /// reading lies between the points.
    void showSwitchState(SwitchState::Shown shown);

    /// Stop: the dial back to 0, or the chart emptied (shown at the next repaint).
    void clearShown();
    /// Reset: the chart emptied and repainted at once (linear sensors only).
    void resetChart();

    qint32 shiftCounts() const { return m_shiftCounts; }

private:
    bool isRotary() const;
    void setUpDial();

    Session &m_session;
    GraphPage &m_page;
    qint32 m_shiftCounts = 0;
};
