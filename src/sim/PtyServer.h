// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimSensor.h"
#include "SimulatedPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

class QSocketNotifier;

/// Serves a SimSensor on a pseudo-terminal, for clients that open the slave
/// device like a serial port. Replies are written at the line rate.
///
/// The server keeps its own descriptor of the slave open, so the master does
/// not report a hang-up while no client has the port open, and clients may
/// close and reopen it at will.
class PtyServer : public QObject
{
    Q_OBJECT

public:
    explicit PtyServer(SimSensor &sensor, QObject *parent = nullptr);
    ~PtyServer() override;

    /// Opens a new pseudo-terminal, also after unplug(); false with
    /// errorString() on failure. Does nothing while one is open.
    bool start();
    bool isPluggedIn() const { return m_master >= 0; }
    /// The current slave device; it keeps naming the last one while unplugged.
    QString slavePath() const { return m_slavePath; }
    QString errorString() const { return m_error; }

    /// No reply latency and no line-rate pacing.
    void setInstant(bool instant) { m_instant = instant; }
    /// Each received command goes to standard error with its time.
    void setLogging(bool log) { m_log = log; }
    /// Time from a command's carriage return to the first byte of its reply.
    void setReplyLatencyMs(int ms) { m_latencyMs = qMax(0, ms); }
    int replyLatencyMs() const { return m_latencyMs; }

    /// Closes the master and the server's own slave descriptor: a client
    /// holding the device sees a hang-up, and the device node goes away.
    /// Commands and replies in flight are lost.
    void unplug();

signals:
    void pluggedIn(const QString &slavePath);
    void unplugged();

private:
    struct PendingReply {
        qint64 startNs = 0;
        QByteArray bytes;
    };

    void readMaster();
    void handleByte(char c);
    void pump();
    void closeDescriptors();
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }

    SimSensor &m_sensor;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
    bool m_instant = false;
    bool m_log = false;
    int m_latencyMs = SimulatedPort::DefaultLatencyMs;

    QSocketNotifier *m_notifier = nullptr;
    QElapsedTimer m_clock;
    QByteArray m_lineBuffer;
    std::deque<PendingReply> m_pending;
    /// The reply on the wire: bytes, when it started, how many are written.
    QByteArray m_wire;
    qint64 m_wireStartNs = 0;
    qsizetype m_wireWritten = 0;
    qint64 m_lastEndNs = 0;
    QTimer m_pumpTimer;
    QTimer m_retryTimer;
};
