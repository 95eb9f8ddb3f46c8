// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ComPortControl.h"
#include "PortName.h"
#include "SerialPort.h"
#include "TelnetDecoder.h"
#include "TelnetNegotiation.h"

#include <QTimer>

#include <chrono>
#include <memory>

class QTcpSocket;

/// A sensor behind a serial device server: "rfc2217://HOST:PORT" (Telnet
/// with COM port control) or "socket://HOST:PORT" (the bytes as they are).
///
/// open() never waits for the network: it starts connecting and returns.
/// Bytes put meanwhile are held, in the same 4096-byte output buffer, until
/// the line is set: connected and, for RFC 2217, binary transmission both
/// ways, the COM port option and the sensor's line settings confirmed by the
/// server. Then lineReady() is emitted and the held bytes go out. A host
/// that refuses, cannot be reached within ConnectTimeout or does not set the
/// line within SetupTimeout, a server that keeps other line settings, and a
/// connection that drops all close the port and emit portFailed, told from
/// the event loop, as a vanished device is.
///
/// Nothing the server sends is trusted: option answers and sub-negotiations
/// are bounded (TelnetDecoder, TelnetNegotiation), at most ReadChunk bytes
/// are taken from the socket before the event loop has its turn, and the
/// socket keeps at most ReadBufferSize bytes unread.
class NetworkSerialPort : public SerialPort, private TelnetDecoder::Handler
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds ConnectTimeout{3000};
    static constexpr std::chrono::milliseconds SetupTimeout{3000};
    static constexpr qsizetype ReadChunk = 4096;
    static constexpr qint64 ReadBufferSize = 65536;

    explicit NetworkSerialPort(PortName name, QObject *parent = nullptr);
    ~NetworkSerialPort() override;

    const PortName &name() const { return m_name; }

    /// Only names the port in messages: the server stays the same.
    void setPortNumber(int n) override;
    int portNumber() const override { return m_portNumber; }
    void open() override;
    void close() override;
    bool isOpen() const override { return m_connection != nullptr; }
    bool isLineReady() const override;

    void putChar(char c) override;
    void putString(QByteArrayView text) override;
    quint16 outBuffFree() const override;
    /// Discards what has arrived and not been handed on; over RFC 2217 the
    /// server is asked to purge what it holds from the device too.
    void flushInBuffer() override;
    /// Discards the bytes held back; over RFC 2217 the server is asked to
    /// purge what it still has to send to the device too.
    void flushOutBuffer() override;

    /// A well-formed name is always worth a try: whether the server answers
    /// is known only by connecting.
    bool isPortAvailable(int n) const override;

private:
    struct Connection;

    void onConnected();
    void onReadyRead();
    void readPass();
    void deliverReceived();
    void onSetupTimeout();
    void checkSetup();
    void becomeReady();
    void writeHeld();
    void writeRaw(const QByteArray &bytes);
    void fail(const QString &reason);
    void dropConnection(bool graceful);
    void requireOpen(const char *operation) const;
    bool isTelnet() const { return m_name.kind() == PortName::Kind::Rfc2217; }

    void option(uchar verb, uchar option) override;
    void subnegotiation(uchar option, QByteArrayView payload) override;

    PortName m_name;
    int m_portNumber = 1;
    std::unique_ptr<Connection> m_connection;
    /// Outside the connection, since a failure found while it decodes ends
    /// the connection.
    TelnetDecoder m_decoder;
    /// Bytes from the sensor not yet handed on.
    QByteArray m_received;
    bool m_deliveryQueued = false;
    bool m_readQueued = false;
    QTimer m_setupTimer;
    /// Counts the openings, so a failure told late is not blamed on a port
    /// opened after it.
    quint64 m_openings = 0;
};
