// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtSerialPortBackend.h"

#include "LinkError.h"
#include "PortMap.h"

#include <QAbstractEventDispatcher>
#include <QFileInfo>
#include <QPointer>
#include <QSerialPortInfo>
#include <QTimer>

#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

/// Which devices are present, asked of the system once however many ports
/// are looked up.
class PresentDevices
{
public:
    bool contains(const QString &device)
    {
        if (device.isEmpty())
            return false;
#ifdef Q_OS_WIN
        if (!m_names) {
            m_names.emplace();
            for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
                m_names->append(info.portName());
        }
        return m_names->contains(device, Qt::CaseInsensitive);
#else
        return QFileInfo::exists(device);
#endif
    }

private:
#ifdef Q_OS_WIN
    std::optional<QStringList> m_names;
#endif
};

/// Whether device exists and opens, or is held: by own, or by another
/// program. Leaves it as it was.
bool deviceAvailable(const QString &device, PresentDevices &present, const QSerialPort &own)
{
    if (!present.contains(device))
        return false;
    // Names compared as strings: a QSerialPortInfo for the device would ask
    // the system for all its ports again.
    QSerialPort probe;
    probe.setPortName(device);
    if (own.isOpen() && own.portName() == probe.portName())
        return true;
    if (probe.open(QIODevice::ReadWrite)) {
        probe.close();
        return true;
    }
    // Present but held by another program still counts as available.
    return probe.error() == QSerialPort::PermissionError;
}

#ifdef Q_OS_UNIX
/// Has the terminal hold received bytes until a carriage return (or a line
/// feed) ends them. Every packet ends with a carriage return, and nothing
/// above the port looks at bytes before it; a sensor, or a USB adapter,
/// that delivers its reply a byte at a time would otherwise wake the event
/// loop for every byte. Nothing else of canonical input applies: no echo,
/// no signals, no editing characters, no translation of received bytes.
void assembleLines(int fd)
{
    termios tio{};
    if (fd < 0 || ::tcgetattr(fd, &tio) != 0)
        return;
    tio.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN);
    tio.c_lflag |= ICANON;
    tio.c_iflag &= ~tcflag_t(ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF);
    for (const int c : {VEOF, VEOL2, VERASE, VKILL, VWERASE, VREPRINT, VLNEXT, VINTR, VQUIT, VSUSP, VSTART, VSTOP})
        tio.c_cc[c] = _POSIX_VDISABLE;
    tio.c_cc[VEOL] = '\r';
    ::tcsetattr(fd, TCSANOW, &tio);
}
#endif

} // namespace

QtSerialPortBackend::QtSerialPortBackend(QObject *parent)
    : QtSerialPortBackend(Locator([] { return PortMap::systemResolver(); }), parent)
{
}

QtSerialPortBackend::QtSerialPortBackend(Resolver resolver, QObject *parent)
    : QtSerialPortBackend(Locator([resolver = std::move(resolver)] { return resolver; }), parent)
{
}

QtSerialPortBackend::QtSerialPortBackend(Locator locator, QObject *parent)
    : SerialPort(parent)
    , m_locator(std::move(locator))
{
    // Bytes put without their line's end leave as the event loop turns,
    // once the event in hand is over. The loop says when it turns; a timer
    // due at once would be registered and dropped again for every command.
    if (QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance(thread())) {
        m_loopTellsTurns = true;
        const auto leaveAtTurn = [this] {
            if (!m_unsent.isEmpty())
                writeUnsent();
        };
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, leaveAtTurn);
        connect(loop, &QAbstractEventDispatcher::awake, this, leaveAtTurn);
    }
    connect(&m_serial, &QSerialPort::readyRead, this, &QtSerialPortBackend::onReadyRead);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &QtSerialPortBackend::onErrorOccurred);
}

QtSerialPortBackend::~QtSerialPortBackend()
{
    // Closing here keeps errorOccurred from reaching a half-destroyed object.
    disconnect(&m_serial, nullptr, this, nullptr);
    m_serial.close();
}

void QtSerialPortBackend::setPortNumber(int n)
{
    if (n == m_portNumber && !isOpen())
        return;
    const bool reopen = isOpen();
    if (reopen)
        close();
    m_portNumber = n;
    if (reopen)
        open();
}

void QtSerialPortBackend::configure()
{
    m_serial.setBaudRate(BaudRate);
    m_serial.setDataBits(QSerialPort::Data8);
    m_serial.setParity(QSerialPort::NoParity);
    m_serial.setStopBits(QSerialPort::OneStop);
    m_serial.setFlowControl(QSerialPort::NoFlowControl);
}

void QtSerialPortBackend::open()
{
    if (isOpen())
        return;
    const Resolver resolve = m_locator ? m_locator() : Resolver();
    const QString device = resolve ? resolve(m_portNumber) : QString();
    if (device.isEmpty())
        throw LinkError(QStringLiteral("%1 does not exist").arg(portName(m_portNumber)));
    m_serial.setPortName(device);
    configure();
    ++m_openings;
    if (!m_serial.open(QIODevice::ReadWrite)) {
        const QString reason = m_serial.errorString();
        m_serial.clearError();
        throw LinkError(QStringLiteral("Cannot open %1 (%2): %3")
                            .arg(portName(m_portNumber), device, reason));
    }
    // Some drivers only accept settings once open; the control lines can
    // only be raised then.
    configure();
    m_serial.setDataTerminalReady(true);
    m_serial.setRequestToSend(true);
#ifdef Q_OS_UNIX
    assembleLines(int(m_serial.handle()));
#endif
}

void QtSerialPortBackend::close()
{
    if (m_serial.isOpen())
        m_serial.close();
    m_serial.clearError();
    m_unsent.clear();
}

bool QtSerialPortBackend::isOpen() const
{
    return m_serial.isOpen();
}

void QtSerialPortBackend::requireOpen(const char *operation) const
{
    if (!isOpen())
        throw LinkError(QStringLiteral("%1 failed: port %2 is not open")
                            .arg(QLatin1String(operation), portName(m_portNumber)));
}

void QtSerialPortBackend::putChar(char c)
{
    putString(QByteArrayView(&c, 1));
}

void QtSerialPortBackend::putString(QByteArrayView text)
{
    requireOpen("Put");
    if (text.size() > outBuffFree())
        throw LinkError(QStringLiteral("Output buffer full on %1").arg(portName(m_portNumber)));
    if (text.isEmpty())
        return;
    // A command and its carriage return come in two puts and leave in one
    // write: each write to a pseudo-terminal or a USB adapter is a transfer
    // of its own. Bytes without a line end leave at the end of the event in
    // hand.
    m_unsent += text;
    // Without an event loop nothing would ever send them: they leave now.
    if (!text.endsWith('\r') && m_loopTellsTurns)
        return;
    if (!writeUnsent())
        throw LinkError(QStringLiteral("Write to %1 failed: %2")
                            .arg(portName(m_portNumber), m_serial.errorString()));
}

bool QtSerialPortBackend::writeUnsent()
{
    const QByteArray bytes = std::exchange(m_unsent, {});
    QByteArrayView rest(bytes);
    if (rest.isEmpty() || !m_serial.isOpen())
        return true;
#ifdef Q_OS_UNIX
    // Straight to the device when nothing waits before it. QSerialPort
    // writes from the event loop once the device reports room, and reports
    // the bytes written on a second pass: two wake-ups for every command,
    // and its watch on the device switched on and off. What the device
    // does not take at once, and every failure, goes QSerialPort's way,
    // which reports failures as before.
    if (m_serial.bytesToWrite() == 0) {
        const ssize_t written = ::write(int(m_serial.handle()), rest.data(), size_t(rest.size()));
        if (written == rest.size())
            return true;
        if (written > 0)
            rest = rest.sliced(written);
    }
#endif
    return m_serial.write(rest.data(), rest.size()) == rest.size();
}

quint16 QtSerialPortBackend::outBuffFree() const
{
    const qint64 queued = isOpen() ? m_serial.bytesToWrite() + m_unsent.size() : 0;
    return quint16(qBound(qint64(0), qint64(BufferSize) - queued, qint64(BufferSize)));
}

void QtSerialPortBackend::flushInBuffer()
{
    requireOpen("Flush");
    m_serial.readAll();
    m_serial.clear(QSerialPort::Input);
}

void QtSerialPortBackend::flushOutBuffer()
{
    requireOpen("Flush");
    m_unsent.clear();
    m_serial.clear(QSerialPort::Output);
}

bool QtSerialPortBackend::isPortAvailable(int n) const
{
    const Resolver resolve = m_locator ? m_locator() : Resolver();
    PresentDevices present;
    return resolve && deviceAvailable(resolve(n), present, m_serial);
}

QList<int> QtSerialPortBackend::availablePorts(int first, int last) const
{
    // One look at the system's ports for the whole list.
    const Resolver resolve = m_locator ? m_locator() : Resolver();
    PresentDevices present;
    QList<int> ports;
    for (int n = first; resolve && n <= last; ++n) {
        if (deviceAvailable(resolve(n), present, m_serial))
            ports << n;
    }
    return ports;
}

void QtSerialPortBackend::onReadyRead()
{
    // Handed on as they are read: waits are coroutines, so no handler waits
    // inside this call for more bytes, and putting the reply through a timer
    // or a queued call would cost the event loop a pass of its own for
    // every packet. Handlers may close the port here, never destroy it.
    const QByteArray bytes = m_serial.readAll();
    if (!bytes.isEmpty())
        emit bytesReceived(bytes);
}

void QtSerialPortBackend::onErrorOccurred(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        break;
    default:
        return; // open failures and time-outs are reported where they happen
    }
    if (!m_serial.isOpen())
        return;
    const QString message = QStringLiteral("%1: %2").arg(portName(m_portNumber), m_serial.errorString());
    m_serial.close();
    m_serial.clearError();
    // Tell the upper layers from the event loop, not from inside the serial
    // port's own notifier, since they may open message boxes. By then the
    // port may have been opened again: that opening is not the one that
    // failed.
    QTimer::singleShot(0, this, [this, message, opening = m_openings] {
        if (opening == m_openings)
            emit portFailed(message);
    });
}
