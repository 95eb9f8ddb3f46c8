// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

/// Acts once, from the event loop, as soon as a condition holds, as a user
/// watching the window acts on what it shows: the condition is looked at
/// every millisecond while the test waits.
class ConditionTrigger : public QObject
{
public:
    void when(std::function<bool()> condition, std::function<void()> act)
    {
        auto *timer = new QTimer(this);
        timer->setInterval(1);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [timer, condition = std::move(condition), act = std::move(act)] {
            if (!condition())
                return;
            // Stopped, not deleted: act may wait inside the event loop.
            timer->stop();
            act();
        });
        timer->start();
    }
};
