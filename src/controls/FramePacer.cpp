// SPDX-License-Identifier: GPL-3.0-or-later
#include "FramePacer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

FramePacer::FramePacer(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    m_late.setSingleShot(true);
    m_late.setTimerType(Qt::PreciseTimer);
    connect(&m_late, &QTimer::timeout, this, &FramePacer::release);
    // Without a dispatcher in the window's thread by now, a held frame waits for m_late or a later
    // request.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(window.thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &FramePacer::releaseIfDue);
    window.installEventFilter(this);
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    // The request sent by release() must pass here: m_lastRepaint has just been restarted, so the
    // interval test below would hold it again.
    if (watched != &m_window || event->type() != QEvent::UpdateRequest || m_releasing)
        return false;
    if (!m_lastRepaint.isValid() || m_lastRepaint.elapsed() >= FrameMs) {
        m_held = false;
        m_late.stop();
        m_lastRepaint.start();
        return false;
    }
    m_held = true;
    // A running timer is left alone, so further requests can't postpone the frame. A first request
    // 15 ms after the last repaint starts it with 40 - 15 + 20 = 45 ms.
    if (!m_late.isActive())
        m_late.start(int(std::max<qint64>(FrameMs - m_lastRepaint.elapsed(), 0)) + LateMs);
    return true;
}

void FramePacer::releaseIfDue()
{
    if (m_held && !m_releasing && m_lastRepaint.elapsed() >= FrameMs)
        release();
}

void FramePacer::release()
{
    if (!m_held)
        return;
    m_held = false;
    m_late.stop();
    m_lastRepaint.start();
    m_releasing = true;
    QEvent request(QEvent::UpdateRequest);
    // Delivered synchronously, so m_releasing stays set until the window has handled the request.
    QCoreApplication::sendEvent(&m_window, &request);
    m_releasing = false;
}
