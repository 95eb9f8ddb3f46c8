// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StopToken.h"

#include <QCoroTask>
#include <QtGlobal>

#include <chrono>

class AutoSetupPage;
struct Session;

/// The live poll of the Auto Setup page, an activity on the link of its
/// own: "D" after "D" while the page is active, each reply's position drawn
/// as a line on SimBar, and "Program Sensor" enabled only while the captured
/// points form a complete set. It takes the link one pass at a time, so the
/// page's writes and "Program Sensor" go between two passes, and it polls
/// on once they are done.
class AutoSetupPoller
{
public:
    /// How long a pass that could send nothing gives way to other events.
    static constexpr std::chrono::milliseconds IdlePass{10};
    static constexpr int LineTop = 5;
    static constexpr int LineBottom = 35;
    static constexpr int PenWidth = 3;

    AutoSetupPoller(Session &session, AutoSetupPage &page);

    /// The loop; ends when the page is left or the window closes.
    QCoro::Task<> AutoSetupPoll();

    /// The position drawn last and the bar's x of its line; both 0 when
    /// the loop starts. The capture buttons take their points from them.
    qint32 LastPosition() const { return m_lastPosition; }
    int LastBarX() const { return m_lastBarX; }
    bool isRunning() const { return m_running; }

private:
    /// One "D" and its reply; false when nothing could be sent.
    QCoro::Task<bool> poll(bool &newPosition, StopToken stop);
    void updateProgramButton();
    void drawLine(int x, int colour);
    void show(bool newPosition, int span);

    Session &m_session;
    AutoSetupPage &m_page;
    qint32 m_lastPosition = 0;
    int m_lastBarX = 0;
    bool m_running = false;
};
