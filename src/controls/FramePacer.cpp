// SPDX-License-Identifier: GPL-3.0-or-later
#include "FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

FramePacer::FramePacer(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    m_due.setSingleShot(true);
    // A frame late by a few milliseconds shows nothing; an early one would
    // only be held again.
    m_due.setTimerType(Qt::PreciseTimer);
    connect(&m_due, &QTimer::timeout, this, &FramePacer::release);
    window.installEventFilter(this);
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window || event->type() != QEvent::UpdateRequest || m_releasing)
        return false;
    if (!m_lastRepaint.isValid() || m_lastRepaint.elapsed() >= FrameMs) {
        m_lastRepaint.start();
        return false;
    }
    if (!m_due.isActive())
        m_due.start(int(std::max<qint64>(FrameMs - m_lastRepaint.elapsed(), 0)));
    return true;
}

void FramePacer::release()
{
    m_lastRepaint.start();
    m_releasing = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&m_window, &request);
    m_releasing = false;
}
