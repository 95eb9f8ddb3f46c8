// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatedPort.h"

#include "LinkError.h"

#include <algorithm>

namespace {

// Imitates a serial line with a sensor at its far end. putString queues bytes, transmitDue moves
// them to receiveByte as their time on the wire ends, and a carriage return hands the collected
// line to m_sensor. Its reply waits in m_replies with a due time until deliverDue emits it. Two
// single-shot timers drive the directions and are set again after each step, with times in
// nanoseconds of m_clock. Closing or unplugging the port discards whatever is still queued.
constexpr qint64 NsPerMs = 1'000'000;
/// A command line longer than this is nonsense; the sensor keeps only so much.
constexpr qsizetype MaxLineBuffer = 256;

int msUntil(qint64 dueNs, qint64 nowNs)
{
    if (dueNs <= nowNs)
        return 0;
    // Rounding up keeps a timer from being set shorter than the wait: 2,500,000 ns gives 3 ms.
    return int((dueNs - nowNs + NsPerMs - 1) / NsPerMs);
}

} // namespace

SimulatedPort::SimulatedPort(QObject *parent)
    : SerialPort(parent)
{
    m_ports.insert(1, PortState::WithSensor);
    m_clock.start();
    for (QTimer *t : {&m_txTimer, &m_rxTimer, &m_unplugTimer}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_txTimer, &QTimer::timeout, this, &SimulatedPort::transmitDue);
    connect(&m_rxTimer, &QTimer::timeout, this, &SimulatedPort::deliverDue);
    connect(&m_unplugTimer, &QTimer::timeout, this, &SimulatedPort::unplug);
}

SimulatedPort::~SimulatedPort() = default;

qint64 SimulatedPort::nowNs() const
{
    return m_clock.nsecsElapsed();
}

double SimulatedPort::nowMs() const
{
    return double(nowNs()) / NsPerMs;
}

void SimulatedPort::setPortState(int n, PortState state)
{
    m_ports.insert(n, state);
}

SimulatedPort::PortState SimulatedPort::portState(int n) const
{
    return m_ports.value(n, PortState::Absent);
}

bool SimulatedPort::isPortAvailable(int n) const
{
    return portState(n) != PortState::Absent;
}

void SimulatedPort::setPortNumber(int n)
{
    if (n == m_portNumber)
        return;
    const bool wasOpen = m_open;
    if (wasOpen)
        close();
    m_portNumber = n;
    // If the new port cannot be opened, LinkError leaves here with the new number kept and the
    // port closed.
    if (wasOpen)
        open();
}

void SimulatedPort::open()
{
    switch (portState(m_portNumber)) {
    case PortState::Absent:
        throw LinkError(QStringLiteral("%1 does not exist").arg(portName(m_portNumber)));
    case PortState::Busy:
        throw LinkError(QStringLiteral("%1 is in use").arg(portName(m_portNumber)));
    case PortState::WithSensor:
    case PortState::Empty:
        break;
    }
    if (m_open)
        return;
    m_open = true;
    // The countdown runs from the moment the port opens; calling open on an open port returned
    // above and does not restart it. A negative value means no unplug.
    if (m_sensor.faults().unplugAfterMs >= 0 && portState(m_portNumber) == PortState::WithSensor)
        m_unplugTimer.start(int(m_sensor.faults().unplugAfterMs));
}

void SimulatedPort::close()
{
    m_open = false;
    m_txTimer.stop();
    m_rxTimer.stop();
    m_unplugTimer.stop();
    m_outQueue.clear();
    m_lineBuffer.clear();
    m_replies.clear();
    // Replies that never went out hold nothing back after the next open.
    m_lastReplyEndNs = 0;
}

void SimulatedPort::unplug()
{
    if (m_unplugged)
        return;
    m_unplugged = true;
    // The port number may change before the sensor returns, so plugIn restores the port remembered
    // here.
    m_unpluggedPort = m_portNumber;
    m_unpluggedState = portState(m_portNumber);
    m_ports.insert(m_portNumber, PortState::Absent);
    if (!m_open)
        return;
    // Closing comes before the signal, so a handler finds the port closed and its queues empty.
    close();
    emit portFailed(QStringLiteral("%1: the device is no longer attached").arg(portName(m_portNumber)));
}

bool SimulatedPort::plugIn(const QByteArray &typeCode, const QByteArray &sensorId)
{
    // The change is tried on a copy, so a refused type or identification does not unplug the
    // present sensor. If it is already unplugged, unplug does nothing and the remembered port
    // stands.
    SimSensor next = m_sensor;
    if (!next.plugInAs(typeCode, sensorId))
        return false;
    unplug();
    m_sensor = std::move(next);
    m_unplugged = false;
    m_ports.insert(m_unpluggedPort, m_unpluggedState);
    return true;
}

void SimulatedPort::requireOpen() const
{
    if (!m_open)
        throw LinkError(QStringLiteral("%1 is not open").arg(portName(m_portNumber)));
}

void SimulatedPort::putChar(char c)
{
    putString(QByteArrayView(&c, 1));
}

void SimulatedPort::putString(QByteArrayView text)
{
    requireOpen();
    // Bytes whose time has passed leave the queue first, which frees room; text that still does
    // not fit is refused whole.
    transmitDue();
    if (text.size() > outBuffFree())
        throw LinkError(QStringLiteral("%1: output buffer full").arg(portName(m_portNumber)));
    enqueue(text);
    // An instant line has the bytes at the sensor as they are put, so the
    // received lines carry the times the application sent them.
    if (m_timing == Timing::Instant)
        transmitDue();
}

void SimulatedPort::enqueue(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    // The first byte's time starts now only on an idle line; with bytes waiting it is already
    // running.
    if (m_outQueue.isEmpty())
        m_headStartNs = nowNs();
    m_outQueue.append(bytes);
    scheduleTransmit();
}

qsizetype SimulatedPort::bytesSentBy(qint64 atNs) const
{
    if (!m_open || m_stalled || m_timing == Timing::Instant)
        return 0;
    const qint64 sent = (atNs - m_headStartNs) / ByteTimeNs;
    return qsizetype(std::clamp<qint64>(sent, 0, m_outQueue.size()));
}

quint16 SimulatedPort::outBuffFree() const
{
    const qsizetype queued = m_outQueue.size() - bytesSentBy(nowNs());
    return quint16(std::max<qsizetype>(0, BufferSize - queued));
}

void SimulatedPort::setTransmitStalled(bool stalled)
{
    if (stalled == m_stalled)
        return;
    // Bytes already due must go before the flag changes, since resetting m_headStartNs forgets how
    // long they have been on the wire.
    transmitDue();
    m_stalled = stalled;
    // The bytes held back start on the wire when transmission resumes.
    m_headStartNs = nowNs();
    scheduleTransmit();
}

void SimulatedPort::transmitDue()
{
    if (!m_open || m_stalled || m_outQueue.isEmpty())
        return;
    const bool instant = m_timing == Timing::Instant;
    const qsizetype count = instant ? m_outQueue.size() : bytesSentBy(nowNs());
    const QByteArray sent = m_outQueue.left(count);
    m_outQueue.remove(0, count);
    const qint64 startNs = m_headStartNs;
    // On a paced line the next start follows from the byte times, not from now, so a late timer
    // adds no delay.
    m_headStartNs = instant ? nowNs() : startNs + count * ByteTimeNs;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const qint64 doneNs = instant ? nowNs() : startNs + (i + 1) * ByteTimeNs;
        receiveByte(sent.at(i), doneNs);
        if (!m_open)
            return;
    }
    scheduleTransmit();
    scheduleDelivery();
}

void SimulatedPort::scheduleTransmit()
{
    if (!m_open || m_stalled || m_outQueue.isEmpty()) {
        m_txTimer.stop();
        return;
    }
    if (m_timing == Timing::Instant) {
        m_txTimer.start(0);
        return;
    }
    // Wake when the next command line is complete, or the queue has drained.
    const qsizetype cr = m_outQueue.indexOf('\r');
    const qsizetype upTo = cr >= 0 ? cr + 1 : m_outQueue.size();
    m_txTimer.start(msUntil(m_headStartNs + upTo * ByteTimeNs, nowNs()));
}

void SimulatedPort::receiveByte(char c, qint64 atNs)
{
    if (portState(m_portNumber) != PortState::WithSensor)
        return;
    // Line feeds are ignored, as from a terminal that ends lines with CR LF.
    if (c == '\n')
        return;
    if (c != '\r') {
        // Excess bytes are dropped, but the 256 kept exceed the 64 the sensor accepts, so an
        // overlong line is still refused as too long.
        if (m_lineBuffer.size() < MaxLineBuffer)
            m_lineBuffer.append(c);
        return;
    }
    const QByteArray line = std::exchange(m_lineBuffer, QByteArray());
    const double atMs = double(atNs) / NsPerMs;
    m_received.append({atMs, line});
    const QByteArray reply = m_sensor.handleLine(line, qint64(atMs));
    if (reply.isEmpty())
        return;

    // A late sensor is late on an instant line too: the fault is the
    // sensor's, not the line's.
    const qint64 lateNs = qint64(m_sensor.faults().extraLatencyMs) * NsPerMs;
    qint64 dueNs = atNs + lateNs;
    qint64 endNs = dueNs;
    if (m_timing == Timing::Paced) {
        // A reply waits for the one before it to finish. Without a late fault, a command complete
        // at 100 ms with 20 ms latency is answered from 120 ms, or from 150 ms if the line is busy
        // until then.
        const qint64 startNs = std::max(atNs + qint64(m_latencyMs) * NsPerMs + lateNs, m_lastReplyEndNs);
        endNs = startNs + reply.size() * ByteTimeNs;
        dueNs = endNs;
    }
    m_replies.push_back({dueNs, reply});
    if (m_sensor.faults().garbage) {
        const QByteArray junk = SimFaults::garbageBytes();
        // On a paced line the junk follows after a gap of two byte times; on an instant one it
        // shares the reply's due time and comes second by queue order.
        endNs += m_timing == Timing::Paced ? (junk.size() + 2) * ByteTimeNs : 0;
        m_replies.push_back({endNs, junk});
    }
    m_lastReplyEndNs = endNs;
}

void SimulatedPort::scheduleDelivery()
{
    if (!m_open || m_replies.empty()) {
        m_rxTimer.stop();
        return;
    }
    m_rxTimer.start(msUntil(m_replies.front().dueNs, nowNs()));
}

void SimulatedPort::deliverDue()
{
    if (!m_open || m_replies.empty())
        return;
    if (m_replies.front().dueNs > nowNs()) {
        scheduleDelivery();
        return;
    }
    // One reply a turn, taken off the queue first: the receiving handler may
    // run a nested wait that lets this timer fire again.
    const QByteArray bytes = m_replies.front().bytes;
    m_replies.pop_front();
    scheduleDelivery();
    emit bytesReceived(bytes);
}

void SimulatedPort::flushInBuffer()
{
    requireOpen();
    const qint64 now = nowNs();
    // Only replies already due are thrown away; those still on their way arrive later.
    while (!m_replies.empty() && m_replies.front().dueNs <= now)
        m_replies.pop_front();
    scheduleDelivery();
}

void SimulatedPort::flushOutBuffer()
{
    requireOpen();
    // Bytes that have had their time on the wire still reach the sensor; the rest are discarded.
    transmitDue();
    m_outQueue.clear();
    m_txTimer.stop();
}
