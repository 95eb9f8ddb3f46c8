// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns Ctrl+C (SIGINT, and SIGTERM) into a flag that the waits of a
/// running command check, so a stream ends cleanly after its last row
/// instead of dying halfway through one. The signal handler only writes a
/// byte to a pipe; the event loop reads it. One watch at a time; the
/// previous handlers come back when it goes.
class InterruptWatch : public QObject
{
    Q_OBJECT

public:
    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;

    bool interrupted() const { return m_interrupted; }

signals:
    void interruptedNow();

private:
    void onSignalByte();

    QSocketNotifier *m_notifier = nullptr;
    bool m_interrupted = false;
};
