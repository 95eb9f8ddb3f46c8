// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StopToken.h"

#include <QCoroTask>
#include <QtGlobal>

#include <chrono>

struct Session;

/// The live poll of the Auto Setup page, an activity on the link of its
/// own: "D" after "D" while the page is active, each reply's position
/// published through the model (mirrored once for a reversed rotary
/// sensor). It takes the link one pass at a time, so the page's writes and
/// "Program Sensor" go between two passes, and it polls on once they are
/// done. The page draws the position and decides "Program Sensor" from the
/// model's signals.
class AutoSetupPoller
{
public:
    /// How long a pass that could send nothing gives way to other events.
    static constexpr std::chrono::milliseconds IdlePass{10};

    explicit AutoSetupPoller(Session &session);

    /// The loop; ends when the page is left or the window closes.
    QCoro::Task<> AutoSetupPoll();
    bool isRunning() const { return m_running; }

private:
    /// One "D" and its reply; false when nothing could be sent.
    QCoro::Task<bool> poll(bool &newPosition, StopToken stop);

    Session &m_session;
    bool m_running = false;
};
