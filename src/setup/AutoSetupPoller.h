// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class AutoSetupPage;
class CommandReplies;
class TerminalPage;
struct Session;

/// The live poll of the Auto Setup page: "D" after "D" while the page is
/// active, each reply's position drawn as a line on SimBar, and "Program
/// Sensor" enabled only while the captured points form a complete set.
/// Runs inside the page change that started it; every other action runs
/// inside its waits.
class AutoSetupPoller
{
public:
    /// How long a pass that could send nothing gives way to other events.
    static constexpr int IdlePassMs = 10;
    static constexpr int LineTop = 5;
    static constexpr int LineBottom = 35;
    static constexpr int PenWidth = 3;

    AutoSetupPoller(Session &session, AutoSetupPage &page, TerminalPage &terminal, const CommandReplies &replies);

    /// The loop; returns when the page is left or AutoSetupStop is set.
    void AutoSetupPoll();

    /// The position drawn last and the bar's x of its line; both 0 when
    /// the loop starts. The capture buttons take their points from them.
    qint32 LastPosition() const { return m_lastPosition; }
    int LastBarX() const { return m_lastBarX; }
    bool isRunning() const { return m_running; }

private:
    /// One "D" and its reply; false when nothing could be sent.
    bool poll();
    void updateProgramButton();
    void drawLine(int x, int colour);

    Session &m_session;
    AutoSetupPage &m_page;
    TerminalPage &m_terminal;
    const CommandReplies &m_replies;
    qint32 m_lastPosition = 0;
    int m_lastBarX = 0;
    bool m_running = false;
};
