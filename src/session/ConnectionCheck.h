// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

/// The watchdog's timer: each start gives exactly one connection check one
/// second later; nothing restarts it but a new start.
class ConnectionCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr int IntervalMs = 1000;

    explicit ConnectionCheck(QObject *parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    QTimer &timer() { return m_timer; }

signals:
    /// Time for one check.
    void due();

private:
    QTimer m_timer;
};
