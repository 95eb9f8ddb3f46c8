// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetworkSerialPort.h"

#include "LinkError.h"
#include "Telnet.h"

#include <QPointer>
#include <QTcpSocket>

#include <utility>

/// What lives for one connection to the server.
struct NetworkSerialPort::Connection {
    QTcpSocket *socket = nullptr;
    bool connected = false;
    bool settingsSent = false;
    bool ready = false;
    /// Bytes put before the line was set, or while the server holds the
    /// flow back; not yet escaped.
    QByteArray held;
    // The client offers binary, no go-aheads and COM port control, and asks
    // the server for binary and no go-aheads.
    TelnetNegotiation negotiation{{Telnet::Binary, Telnet::SuppressGoAhead, Telnet::ComPort},
                                  {Telnet::Binary, Telnet::SuppressGoAhead}};
    ComPortControl control;
};

namespace {

std::chrono::seconds wholeSeconds(std::chrono::milliseconds ms)
{
    return std::chrono::duration_cast<std::chrono::seconds>(ms);
}

} // namespace

NetworkSerialPort::NetworkSerialPort(PortName name, QObject *parent)
    : SerialPort(parent)
    , m_name(std::move(name))
{
    m_setupTimer.setSingleShot(true);
    connect(&m_setupTimer, &QTimer::timeout, this, &NetworkSerialPort::onSetupTimeout);
}

NetworkSerialPort::~NetworkSerialPort()
{
    close();
}

void NetworkSerialPort::setPortNumber(int n)
{
    m_portNumber = n;
}

bool NetworkSerialPort::isLineReady() const
{
    return m_connection && m_connection->ready;
}

void NetworkSerialPort::open()
{
    if (m_connection)
        return;
    if (!m_name.isValid())
        throw LinkError(m_name.error());
    ++m_openings;
    m_connection = std::make_unique<Connection>();
    m_decoder.reset();
    auto *socket = new QTcpSocket(this);
    m_connection->socket = socket;
    // Unread bytes beyond this stay in the system's buffers, and TCP tells
    // the server to wait: a flood costs no memory here.
    socket->setReadBufferSize(ReadBufferSize);
    connect(socket, &QTcpSocket::connected, this, &NetworkSerialPort::onConnected);
    connect(socket, &QTcpSocket::readyRead, this, &NetworkSerialPort::onReadyRead);
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
        const bool connected = m_connection && m_connection->connected;
        fail(connected ? socket->errorString()
                       : QStringLiteral("cannot connect: %1").arg(socket->errorString()));
    });
    connect(socket, &QTcpSocket::disconnected, this,
            [this] { fail(QStringLiteral("the server closed the connection")); });
    m_setupTimer.start(ConnectTimeout);
    // A host name is looked up on a thread of Qt's; nothing here waits.
    socket->connectToHost(m_name.host(), m_name.tcpPort());
}

void NetworkSerialPort::close()
{
    dropConnection(true);
}

void NetworkSerialPort::dropConnection(bool graceful)
{
    m_setupTimer.stop();
    m_received.clear();
    const std::unique_ptr<Connection> connection = std::move(m_connection);
    if (!connection)
        return;
    QTcpSocket *socket = connection->socket;
    disconnect(socket, nullptr, this, nullptr);
    if (!graceful) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // What was written still goes out before the connection ends; a server
    // that never takes it is left after a while.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(2000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void NetworkSerialPort::requireOpen(const char *operation) const
{
    if (!isOpen())
        throw LinkError(QStringLiteral("%1 failed: %2 is not open").arg(QLatin1String(operation), m_name.text()));
}

void NetworkSerialPort::putChar(char c)
{
    putString(QByteArrayView(&c, 1));
}

void NetworkSerialPort::putString(QByteArrayView text)
{
    requireOpen("Put");
    if (text.size() > outBuffFree())
        throw LinkError(QStringLiteral("Output buffer full on %1").arg(m_name.text()));
    if (text.isEmpty())
        return;
    m_connection->held += text;
    writeHeld();
}

quint16 NetworkSerialPort::outBuffFree() const
{
    if (!m_connection)
        return BufferSize;
    const qint64 queued = m_connection->held.size() + m_connection->socket->bytesToWrite();
    return quint16(qBound(qint64(0), qint64(BufferSize) - queued, qint64(BufferSize)));
}

void NetworkSerialPort::flushInBuffer()
{
    requireOpen("Flush");
    // What the socket has already received is taken in too (its options
    // still count), and its data dropped with the rest.
    if (m_connection->connected)
        readPass();
    m_received.clear();
    // What was read may have failed the connection (a server that will not
    // set the line): the port is closed then, and the failure told.
    if (!m_connection)
        return;
    if (isTelnet() && m_connection->ready)
        writeRaw(ComPortControl::purge(ComPortControl::PurgeReceived));
}

void NetworkSerialPort::flushOutBuffer()
{
    requireOpen("Flush");
    m_connection->held.clear();
    if (isTelnet() && m_connection->ready)
        writeRaw(ComPortControl::purge(ComPortControl::PurgeToSend));
}

bool NetworkSerialPort::isPortAvailable(int) const
{
    return m_name.isValid();
}

void NetworkSerialPort::onConnected()
{
    Connection &c = *m_connection;
    c.connected = true;
    // Commands are a few bytes each and wait for their reply: no batching.
    c.socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    c.socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    if (!isTelnet()) {
        becomeReady();
        return;
    }
    m_setupTimer.start(SetupTimeout);
    writeRaw(c.negotiation.start());
}

void NetworkSerialPort::onReadyRead()
{
    readPass();
}

void NetworkSerialPort::readPass()
{
    m_readQueued = false;
    if (!m_connection)
        return;
    QTcpSocket *socket = m_connection->socket;
    const QByteArray chunk = socket->read(ReadChunk);
    if (isTelnet())
        m_decoder.decode(chunk, m_received, *this);
    else
        m_received += chunk;
    // The handlers above may have failed the connection.
    if (!m_connection) {
        m_received.clear();
        return;
    }
    if (!m_received.isEmpty() && !m_deliveryQueued) {
        m_deliveryQueued = true;
        QMetaObject::invokeMethod(this, &NetworkSerialPort::deliverReceived, Qt::QueuedConnection);
    }
    // More waiting: the event loop has its turn first, so a server that
    // floods the connection cannot starve the window or the line.
    if (socket->bytesAvailable() > 0 && !m_readQueued) {
        m_readQueued = true;
        QMetaObject::invokeMethod(this, &NetworkSerialPort::readPass, Qt::QueuedConnection);
    }
}

void NetworkSerialPort::deliverReceived()
{
    // Cleared first: a handler's nested wait may read and queue more bytes.
    m_deliveryQueued = false;
    const QByteArray bytes = std::exchange(m_received, {});
    if (!bytes.isEmpty())
        emit bytesReceived(bytes);
}

void NetworkSerialPort::option(uchar verb, uchar option)
{
    // The rest of a chunk that failed the connection is not listened to.
    if (!m_connection)
        return;
    Connection &c = *m_connection;
    writeRaw(c.negotiation.receive(verb, option));
    checkSetup();
}

void NetworkSerialPort::subnegotiation(uchar option, QByteArrayView payload)
{
    if (option != Telnet::ComPort || !m_connection)
        return;
    Connection &c = *m_connection;
    const bool wasSuspended = c.control.isSuspended();
    c.control.receive(payload);
    if (wasSuspended && !c.control.isSuspended())
        writeHeld();
    checkSetup();
}

void NetworkSerialPort::checkSetup()
{
    if (!m_connection || m_connection->ready)
        return;
    Connection &c = *m_connection;
    const TelnetNegotiation &n = c.negotiation;
    if (n.isRefusedHere(Telnet::ComPort))
        return fail(QStringLiteral("the server does not offer COM port control (RFC 2217)"));
    if (n.isRefusedHere(Telnet::Binary) || n.isRefusedThere(Telnet::Binary))
        return fail(QStringLiteral("the server refused binary transmission"));
    if (c.control.refusal())
        return fail(*c.control.refusal());
    if (n.isEnabledHere(Telnet::ComPort) && !c.settingsSent) {
        c.settingsSent = true;
        writeRaw(ComPortControl::settingCommands());
    }
    if (n.isEnabledHere(Telnet::Binary) && n.isEnabledThere(Telnet::Binary) && c.control.isSettled())
        becomeReady();
}

void NetworkSerialPort::becomeReady()
{
    m_setupTimer.stop();
    m_connection->ready = true;
    writeHeld();
    emit lineReady();
}

void NetworkSerialPort::onSetupTimeout()
{
    if (!m_connection)
        return;
    if (!m_connection->connected)
        fail(QStringLiteral("cannot connect: no answer within %1 s").arg(wholeSeconds(ConnectTimeout).count()));
    else
        fail(QStringLiteral("the server did not set up the line within %1 s").arg(wholeSeconds(SetupTimeout).count()));
}

void NetworkSerialPort::writeHeld()
{
    Connection &c = *m_connection;
    if (!c.ready || c.held.isEmpty() || c.control.isSuspended())
        return;
    const QByteArray bytes = std::exchange(c.held, {});
    writeRaw(isTelnet() ? Telnet::escaped(bytes) : bytes);
}

void NetworkSerialPort::writeRaw(const QByteArray &bytes)
{
    if (!bytes.isEmpty() && m_connection)
        m_connection->socket->write(bytes);
}

void NetworkSerialPort::fail(const QString &reason)
{
    if (!m_connection)
        return;
    const QString message = QStringLiteral("%1: %2").arg(m_name.text(), reason);
    // Nothing more is written to a connection that failed.
    dropConnection(false);
    // Told from the event loop, not from inside the socket's own signal,
    // since the upper layers may open message boxes; by then the port may
    // have been opened again, and that opening is not the one that failed.
    QTimer::singleShot(0, this, [this, message, opening = m_openings] {
        if (opening == m_openings)
            emit portFailed(message);
    });
}
