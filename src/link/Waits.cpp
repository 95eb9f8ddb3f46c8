// SPDX-License-Identifier: GPL-3.0-or-later
#include "Waits.h"

#include "Wakeup.h"

#include <QTimer>

namespace {

enum Reason { Elapsed = 1, Stopped };

QCoro::Task<bool> waitUntilElapsed(std::chrono::milliseconds ms, StopToken stop, StopLevel endsOn)
{
    if (stop.level() >= endsOn)
        co_return false;
    Wakeup wake;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // Resumed from the loop, not from inside the timer's own signal: the
    // timer lives in this frame and goes when the coroutine ends.
    QObject::connect(&timer, &QTimer::timeout, &timer, [&wake] { wake.wakeLater(Elapsed); });
    StopCallback graceful;
    if (endsOn == StopLevel::Graceful)
        graceful = stop.onStop(StopLevel::Graceful, [&wake] { wake.wakeLater(Stopped); });
    const StopCallback cancel = stop.onStop(StopLevel::Cancel, [&wake] { wake.wakeNow(Stopped); });
    timer.start(ms);
    co_return co_await wake == Elapsed;
}

} // namespace

QCoro::Task<bool> delayFor(std::chrono::milliseconds ms, StopToken stop)
{
    return waitUntilElapsed(ms, std::move(stop), StopLevel::Graceful);
}

QCoro::Task<bool> paceFor(std::chrono::milliseconds ms, StopToken stop)
{
    return waitUntilElapsed(ms, std::move(stop), StopLevel::Cancel);
}
