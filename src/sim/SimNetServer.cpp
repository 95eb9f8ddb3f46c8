// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimNetServer.h"

#include "ComPortControl.h"
#include "Telnet.h"
#include "TelnetNegotiation.h"

#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr qint64 ClientReadChunk = 4096;

/// The termios speed for a baud rate; B0 when there is none.
speed_t speedOf(quint32 baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    // B0 doubles as "no such rate": set as a speed it would ask for a hang-up, so answerComPort()
    // tests for it before touching the line.
    default:
        return B0;
    }
}

// The reverse of speedOf(), found by trying each rate it knows; a rate added there must be added
// to this list too. A speed outside the list gives 0.
quint32 baudOf(speed_t speed)
{
    for (const quint32 baud : {1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u}) {
        if (speedOf(baud) == speed)
            return baud;
    }
    return 0;
}

} // namespace

SimNetServer::SimNetServer(PortName name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_port(m_name.tcpPort())
{
}

SimNetServer::~SimNetServer()
{
    dropClient();
}

// An IPv6 host is put in brackets so that its colons stay apart from the port's: host ::1 with
// port 4000 ends in "[::1]:4000".
QString SimNetServer::address() const
{
    const QString host = m_name.host().contains(u':') ? QStringLiteral("[%1]").arg(m_name.host()) : m_name.host();
    const QString scheme = (m_name.kind() == PortName::Kind::Rfc2217 ? PortName::Rfc2217Scheme : PortName::RawTcpScheme)
                               .toString();
    return QStringLiteral("%1%2:%3").arg(scheme, host).arg(m_port);
}

// An empty path stops the listening. A new path while listening keeps the server and its port, and
// the next client opens the new device.
bool SimNetServer::setDevice(const QString &device)
{
    m_device = device;
    dropClient();
    if (device.isEmpty()) {
        delete m_server;
        m_server = nullptr;
        return true;
    }
    if (m_server)
        return true;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &SimNetServer::onNewConnection);
    QHostAddress host;
    // Host names are not looked up: "localhost" becomes the IPv4 loopback address, and other text
    // that is no literal address listens on all interfaces.
    if (!host.setAddress(m_name.host()))
        host = m_name.host() == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost)
                                                           : QHostAddress(QHostAddress::Any);
    // The same port after every plug-in, so that clients find it again.
    if (!m_server->listen(host, m_port)) {
        // The text is built before the delete, since it is taken from the server object.
        m_error = QStringLiteral("cannot listen on %1: %2").arg(address(), m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return false;
    }
    // With port 0 the system picks a free one; keeping its choice lets address() report it and the
    // next plug-in ask for it again.
    m_port = m_server->serverPort();
    return true;
}

void SimNetServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        if (m_client) {
            // One client at a time, as a serial line has one end.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Opened anew for each client. O_NONBLOCK is what lets the loop in readDevice() end with
        // EAGAIN and keeps writeDevice() from stalling the event loop.
        m_fd = ::open(m_device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        termios tio{};
        // Raw mode passes bytes through unchanged, with no echo and no translation of carriage
        // returns.
        if (::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
        m_client = socket;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &SimNetServer::readClient);
        connect(socket, &QTcpSocket::disconnected, this, &SimNetServer::dropClient);
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SimNetServer::readDevice);
        // The decoder outlives a client, so nothing half-read from the last one may carry over.
        m_decoder.reset();
        if (m_name.kind() == PortName::Kind::Rfc2217) {
            // Made only for RFC 2217; elsewhere a null m_negotiation means that bytes pass through
            // without Telnet treatment.
            m_negotiation = std::make_unique<TelnetNegotiation>(
                std::initializer_list<uchar>{Telnet::Binary, Telnet::SuppressGoAhead},
                std::initializer_list<uchar>{Telnet::Binary, Telnet::SuppressGoAhead, Telnet::ComPort});
            writeClient(m_negotiation->start());
        }
    }
}

// Ends the session from either side and does nothing harmful when there is none, so it can be
// called at any time.
void SimNetServer::dropClient()
{
    // The notifier goes before the descriptor is closed, as it must not watch a closed one.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_negotiation.reset();
    if (QTcpSocket *client = m_client.data()) {
        // Cleared and disconnected before abort(), whose disconnected() signal would otherwise
        // call this method again.
        m_client = nullptr;
        disconnect(client, nullptr, this, nullptr);
        client->abort();
        // Deleted later because this may be running inside one of the socket's own signals.
        client->deleteLater();
    }
}

void SimNetServer::readClient()
{
    while (m_client && m_client->bytesAvailable() > 0) {
        const QByteArray chunk = m_client->read(ClientReadChunk);
        if (!m_negotiation) {
            writeDevice(chunk);
            continue;
        }
        QByteArray data;
        // Telnet commands in the chunk are handed to option() and subnegotiation(); only the plain
        // bytes left in data go to the device.
        m_decoder.decode(chunk, data, *this);
        writeDevice(data);
    }
}

void SimNetServer::readDevice()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            const QByteArrayView bytes(buffer, n);
            // A data byte of 255 would read as the start of a Telnet command, so it is escaped for
            // a Telnet client.
            writeClient(m_negotiation ? Telnet::escaped(bytes) : bytes.toByteArray());
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The device hung up: the sensor was unplugged.
        dropClient();
        // m_fd is -1 by now, so the loop must not read again.
        return;
    }
}

void SimNetServer::writeClient(const QByteArray &bytes)
{
    if (m_client && !bytes.isEmpty())
        m_client->write(bytes);
}

void SimNetServer::writeDevice(QByteArrayView bytes)
{
    // A simulator's commands are a few bytes: what the device cannot take
    // at once is dropped, as an overrun line would.
    if (m_fd >= 0 && !bytes.isEmpty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), size_t(bytes.size()));
        Q_UNUSED(written);
    }
}

void SimNetServer::option(uchar verb, uchar option)
{
    if (m_negotiation)
        writeClient(m_negotiation->receive(verb, option));
}

void SimNetServer::subnegotiation(uchar option, QByteArrayView payload)
{
    // answerComPort() takes the first payload byte as the command, so an empty payload must stop
    // here.
    if (option == Telnet::ComPort && !payload.isEmpty() && m_fd >= 0)
        answerComPort(payload);
}

void SimNetServer::answerComPort(QByteArrayView payload)
{
    const uchar command = uchar(payload.front());
    QByteArray value = payload.sliced(1).toByteArray();
    termios tio{};
    const bool haveTio = ::tcgetattr(m_fd, &tio) == 0;
    switch (command) {
    case ComPortControl::SetBaudRate: {
        // The rate is four bytes, high byte first: 00 00 4B 00 is 19200. Another length counts as
        // 0, which changes nothing and only asks for the current rate.
        const quint32 asked = value.size() == 4 ? qFromBigEndian<quint32>(value.constData()) : 0;
        if (haveTio && asked != 0 && speedOf(asked) != B0) {
            ::cfsetispeed(&tio, speedOf(asked));
            ::cfsetospeed(&tio, speedOf(asked));
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
        char now[4];
        // The reply carries the speed read back, not the one asked for: a request for 14400 on a
        // line at 19200 is answered with 19200. It is 0 when the speed cannot be read.
        qToBigEndian(haveTio && ::tcgetattr(m_fd, &tio) == 0 ? baudOf(::cfgetospeed(&tio)) : 0u, now);
        value = QByteArray(now, 4);
        break;
    }
    case ComPortControl::PurgeData:
        // Values other than the two named ones flush both directions; a missing value flushes
        // nothing, yet is still confirmed.
        if (!value.isEmpty())
            ::tcflush(m_fd, uchar(value.front()) == ComPortControl::PurgeReceived ? TCIFLUSH
                            : uchar(value.front()) == ComPortControl::PurgeToSend ? TCOFLUSH
                                                                                  : TCIOFLUSH);
        break;
    case ComPortControl::Signature:
        value = QByteArrayLiteral("verrolink-sim");
        break;
    default:
        // Data size, parity, stop bits and control lines mean nothing on a
        // pseudo-terminal: they are confirmed as asked.
        break;
    }
    // The answer repeats the command number raised by ServerOffset, followed by the value as the
    // cases above left it.
    QByteArray reply(1, char(command + ComPortControl::ServerOffset));
    reply += value;
    writeClient(Telnet::subnegotiation(Telnet::ComPort, reply));
}
