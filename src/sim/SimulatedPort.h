// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SerialPort.h"
#include "SimSensor.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QTimer>

#include <deque>

/// The in-process port backend with a simulated sensor behind it.
///
/// Bytes put are queued in the 4096-byte output buffer and leave it at the
/// line rate (19200 baud, 10 bits a byte: about 0.52 ms each) unless the
/// timing is Instant or transmission is stalled. The sensor answers each
/// line after the reply latency plus the time its reply takes on the wire;
/// replies are delivered through bytesReceived from a timer, never inside a put.
class SimulatedPort : public SerialPort
{
    Q_OBJECT

public:
    enum class Timing {
        Paced,   ///< line-rate transmission and reply latency
        Instant, ///< everything on the next turns of the event loop
    };

    enum class PortState {
        Absent,     ///< no such port
        WithSensor, ///< opens; the simulated sensor answers
        Empty,      ///< opens; nothing is connected
        Busy,       ///< exists but held by another program: open() fails
    };

    /// One command line the sensor received, stamped with the time its
    /// carriage return finished arriving, in ms on the port's clock.
    struct LineRecord {
        double atMs = 0.0;
        QByteArray line;
    };

    static constexpr qint64 ByteTimeNs = 1'000'000'000LL * 10 / BaudRate;
    static constexpr int DefaultLatencyMs = 3;

    explicit SimulatedPort(QObject *parent = nullptr);
    ~SimulatedPort() override;

    void setPortNumber(int n) override;
    int portNumber() const override { return m_portNumber; }
    void open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void putChar(char c) override;
    void putString(QByteArrayView text) override;
    quint16 outBuffFree() const override;
    void flushInBuffer() override;
    void flushOutBuffer() override;
    bool isPortAvailable(int n) const override;

    /// By default only port 1 exists, with the sensor on it.
    void setPortState(int n, PortState state);
    PortState portState(int n) const;

    SimSensor &sensor() { return m_sensor; }
    const SimSensor &sensor() const { return m_sensor; }

    void setTiming(Timing timing) { m_timing = timing; }
    Timing timing() const { return m_timing; }
    /// Time from the end of a command line to the first byte of the reply
    /// (paced timing; instant timing has none).
    void setReplyLatencyMs(int ms) { m_latencyMs = qMax(0, ms); }
    int replyLatencyMs() const { return m_latencyMs; }
    /// While stalled, queued bytes stay in the output buffer.
    void setTransmitStalled(bool stalled);
    bool isTransmitStalled() const { return m_stalled; }

    /// The sensor's device vanishes from the port it is on, as a USB adapter
    /// pulled out: an open port closes and portFailed is emitted (once);
    /// until plugIn() the port does not exist, so isPortAvailable() is
    /// false and open() throws LinkError. Nothing happens while unplugged.
    void unplug();
    /// The device comes back on the port it vanished from, with the sensor
    /// that SimSensor::plugInAs(typeCode, sensorId) makes: the same sensor
    /// with its configuration when neither is given, another sensor with a
    /// factory configuration when the type or identification differs. The
    /// port stays closed until opened. A sensor plugged in while one still
    /// is replaces it: that one is unplugged first. False, and nothing
    /// changes, for an unknown type or an identification the sensor could
    /// not hold.
    bool plugIn(const QByteArray &typeCode = {}, const QByteArray &sensorId = {});
    bool isUnplugged() const { return m_unplugged; }

    /// Every line the sensor received, over all opens of the port.
    const QList<LineRecord> &receivedLines() const { return m_received; }
    void clearReceivedLines() { m_received.clear(); }
    /// Milliseconds since the port object was created: the clock of the
    /// records and of the sensor's activator.
    double nowMs() const;

private:
    struct PendingReply {
        qint64 dueNs = 0;
        QByteArray bytes;
    };

    void requireOpen() const;
    void enqueue(QByteArrayView bytes);
    /// Queued bytes whose transmission has finished by atNs.
    qsizetype bytesSentBy(qint64 atNs) const;
    /// Moves bytes whose transmission has finished from the queue to the sensor.
    void transmitDue();
    void scheduleTransmit();
    void receiveByte(char c, qint64 atNs);
    void deliverDue();
    void scheduleDelivery();
    qint64 nowNs() const;

    SimSensor m_sensor;
    QMap<int, PortState> m_ports;
    int m_portNumber = 1;
    bool m_open = false;
    Timing m_timing = Timing::Paced;
    int m_latencyMs = DefaultLatencyMs;
    bool m_stalled = false;
    bool m_unplugged = false;
    /// Where the device was and what the port was before it vanished.
    int m_unpluggedPort = 1;
    PortState m_unpluggedState = PortState::WithSensor;

    QElapsedTimer m_clock;
    QByteArray m_outQueue;
    /// When the first queued byte started on the wire.
    qint64 m_headStartNs = 0;
    QByteArray m_lineBuffer;
    std::deque<PendingReply> m_replies;
    qint64 m_lastReplyEndNs = 0;
    QList<LineRecord> m_received;

    QTimer m_txTimer;
    QTimer m_rxTimer;
    QTimer m_unplugTimer;
};
