// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConnectionCheck.h"

// Wraps a single-shot precise timer: starting it again while one is pending begins the full
// interval anew, and stopping drops the pending signal.
ConnectionCheck::ConnectionCheck(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ConnectionCheck::due);
}

void ConnectionCheck::start()
{
    m_timer.start();
}

void ConnectionCheck::stop()
{
    m_timer.stop();
}
