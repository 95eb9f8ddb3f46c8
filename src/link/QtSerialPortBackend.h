// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SerialPort.h"

#include <QSerialPort>

#include <functional>

/// A real serial port: 19200 baud, 8N1, DTR and RTS on, no flow control,
/// with a 4096-byte output buffer of bytes queued and not yet written.
/// Port numbers map to devices through PortMap unless a resolver is given.
///
/// A device that vanishes while open (adapter unplugged, pseudo-terminal
/// closed) closes the port and emits portFailed once control is back in
/// the event loop.
///
/// Received bytes are handed on from the event loop, never from inside
/// QSerialPort's readyRead: QSerialPort does not emit readyRead again while
/// its slot runs, so a wait started by a packet handler (a detection, a page
/// change) would receive nothing and end by time-out.
///
/// On Unix the terminal assembles the received bytes into lines, ended by a
/// carriage return, before the event loop hears of them: one wake-up a
/// reply, however many pieces the reply arrived in.
class QtSerialPortBackend : public SerialPort
{
    Q_OBJECT

public:
    /// Device for port n; empty when nothing maps it.
    using Resolver = std::function<QString(int n)>;

    /// Looks at the system's ports: a resolver for that moment. Each open
    /// and each availability question takes one look; a whole list of
    /// ports takes one look for all of them.
    using Locator = std::function<Resolver()>;

    explicit QtSerialPortBackend(QObject *parent = nullptr);
    explicit QtSerialPortBackend(Resolver resolver, QObject *parent = nullptr);
    explicit QtSerialPortBackend(Locator locator, QObject *parent = nullptr);
    ~QtSerialPortBackend() override;

    void setPortNumber(int n) override;
    int portNumber() const override { return m_portNumber; }
    void open() override;
    void close() override;
    bool isOpen() const override;

    void putChar(char c) override;
    void putString(QByteArrayView text) override;
    quint16 outBuffFree() const override;
    void flushInBuffer() override;
    void flushOutBuffer() override;

    bool isPortAvailable(int n) const override;
    QList<int> availablePorts(int first, int last) const override;

private:
    void onReadyRead();
    /// Writes the bytes put since the last write; false when QSerialPort
    /// refused them.
    bool writeUnsent();
    void onErrorOccurred(QSerialPort::SerialPortError error);
    void requireOpen(const char *operation) const;
    void configure();

    Locator m_locator;
    QSerialPort m_serial;
    int m_portNumber = 1;
    /// Bytes put and not yet written, waiting for their line's end.
    QByteArray m_unsent;
    /// The event loop tells when it turns, and the bytes then leave.
    bool m_loopTellsTurns = false;
    /// Counts the openings, so a failure told late is not blamed on a port
    /// opened after it.
    quint64 m_openings = 0;
};
