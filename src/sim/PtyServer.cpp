// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyServer.h"

#include "SerialPort.h"
#include "SimulatedPort.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr qint64 NsPerMs = 1'000'000;
constexpr qsizetype MaxLineBuffer = 256;
/// How often a reply on the wire is topped up; a few bytes' worth each time.
constexpr int PumpIntervalMs = 2;
/// After a hang-up of the master, try reading again this much later.
constexpr int RetryIntervalMs = 200;

QByteArray printable(const QByteArray &line)
{
    QByteArray out;
    for (char c : line) {
        if (c >= ' ' && c < 127)
            out += c;
        else
            out += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    }
    return out;
}

} // namespace

PtyServer::PtyServer(SimSensor &sensor, QObject *parent)
    : QObject(parent)
    , m_sensor(sensor)
{
    m_clock.start();
    m_pumpTimer.setSingleShot(true);
    m_pumpTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pumpTimer, &QTimer::timeout, this, &PtyServer::pump);
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
    });
}

PtyServer::~PtyServer()
{
    closeDescriptors();
}

bool PtyServer::start()
{
    if (m_master >= 0)
        return true;
    m_error.clear();
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        m_error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        closeDescriptors();
        return false;
    }
    const char *name = ::ptsname(m_master);
    m_slavePath = QString::fromLocal8Bit(name ? name : "");
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);

    m_slave = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (m_slave < 0) {
        m_error = QStringLiteral("cannot open %1: %2").arg(m_slavePath, QString::fromLocal8Bit(std::strerror(errno)));
        closeDescriptors();
        return false;
    }
    // Raw from the start, so nothing is echoed back before a client sets its mode.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    ::tcsetattr(m_slave, TCSANOW, &tio);

    // A new device starts with a quiet line.
    m_lineBuffer.clear();
    m_pending.clear();
    m_wire.clear();
    m_wireWritten = 0;
    m_lastEndNs = 0;
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyServer::readMaster);
    emit pluggedIn(m_slavePath);
    return true;
}

void PtyServer::unplug()
{
    if (m_master < 0)
        return;
    closeDescriptors();
    emit unplugged();
}

void PtyServer::closeDescriptors()
{
    delete m_notifier;
    m_notifier = nullptr;
    m_pumpTimer.stop();
    m_retryTimer.stop();
    m_pending.clear();
    m_wire.clear();
    m_wireWritten = 0;
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    if (m_slave >= 0)
        ::close(m_slave);
    m_slave = -1;
}

void PtyServer::readMaster()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i)
                handleByte(buffer[i]);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // Hang-up (no slave open anywhere): wait instead of spinning on it.
        m_notifier->setEnabled(false);
        m_retryTimer.start(RetryIntervalMs);
        break;
    }
    pump();
}

void PtyServer::handleByte(char c)
{
    if (c == '\n')
        return;
    if (c != '\r') {
        if (m_lineBuffer.size() < MaxLineBuffer)
            m_lineBuffer.append(c);
        return;
    }
    const QByteArray line = std::exchange(m_lineBuffer, QByteArray());
    const qint64 now = nowNs();
    if (m_log) {
        std::fprintf(stderr, "[%10.3f ms] %s\n", double(now) / NsPerMs, printable(line).constData());
        std::fflush(stderr);
    }
    const QByteArray reply = m_sensor.handleLine(line, now / NsPerMs);
    if (reply.isEmpty())
        return;
    // A late sensor is late on an instant line too: the fault is the sensor's.
    const qint64 latency = qint64((m_instant ? 0 : m_latencyMs) + m_sensor.faults().extraLatencyMs) * NsPerMs;
    m_pending.push_back({now + latency, reply});
    if (m_sensor.faults().garbage)
        m_pending.push_back({now + latency, SimFaults::garbageBytes()});
}

void PtyServer::pump()
{
    if (m_master < 0)
        return;
    const qint64 now = nowNs();
    for (;;) {
        if (m_wireWritten >= m_wire.size()) {
            if (m_pending.empty() || m_pending.front().startNs > now)
                break;
            m_wire = m_pending.front().bytes;
            m_pending.pop_front();
            m_wireStartNs = std::max(m_lastEndNs, now);
            m_wireWritten = 0;
        }
        const qsizetype due = m_instant
            ? m_wire.size()
            : std::min<qsizetype>(m_wire.size(), (now - m_wireStartNs) / SimulatedPort::ByteTimeNs + 1);
        if (due <= m_wireWritten)
            break;
        const ssize_t n = ::write(m_master, m_wire.constData() + m_wireWritten, size_t(due - m_wireWritten));
        if (n <= 0)
            break; // the tty is full; the next tick tries again
        m_wireWritten += n;
        if (m_wireWritten >= m_wire.size())
            m_lastEndNs = m_wireStartNs + m_wire.size() * SimulatedPort::ByteTimeNs;
    }
    // Top up a reply on the wire every few bytes' worth; otherwise sleep
    // until the next reply is due, however long the latency.
    if (m_wireWritten < m_wire.size())
        m_pumpTimer.start(PumpIntervalMs);
    else if (!m_pending.empty())
        m_pumpTimer.start(int(std::max<qint64>(0, (m_pending.front().startNs - now + NsPerMs - 1) / NsPerMs)));
    else
        m_pumpTimer.stop();
}
