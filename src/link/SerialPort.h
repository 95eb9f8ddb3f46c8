// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>

/// The one serial port of the application, numbered like the platform's
/// "COMn" ports. Backends: a real port (QtSerialPortBackend), a port of a
/// serial device server on the network (NetworkSerialPort), either chosen by
/// the port's name (MappedPort, PortFactory), and the in-process simulated
/// sensor (SimulatedPort). Everything above the link sees only this
/// interface.
///
/// Operations that need an open port, and puts that do not fit into the
/// output buffer, throw LinkError.
class SerialPort : public QObject
{
    Q_OBJECT

public:
    static constexpr int BufferSize = 4096;
    static constexpr int BaudRate = 19200;
    static constexpr int DataBits = 8;
    static constexpr int StopBits = 1;

    using QObject::QObject;
    ~SerialPort() override = default;

    /// Selects the port to open; an open port is closed and reopened.
    virtual void setPortNumber(int n) = 0;
    virtual int portNumber() const = 0;
    /// Throws LinkError when the port does not exist, is in use or cannot be configured.
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    /// Open, and the line set so that bytes put now reach the sensor at the
    /// sensor's settings. A local port is ready once it is open; a network
    /// port becomes ready (lineReady) or fails (portFailed) a few seconds
    /// at most after open(), and holds what is put meanwhile.
    virtual bool isLineReady() const { return isOpen(); }

    /// Queues one byte; throws when the port is closed or the buffer is full.
    virtual void putChar(char c) = 0;
    /// Queues the bytes, nothing appended; throws when they do not all fit.
    virtual void putString(QByteArrayView text) = 0;
    /// Free bytes in the 4096-byte output buffer.
    virtual quint16 outBuffFree() const = 0;
    virtual void flushInBuffer() = 0;
    virtual void flushOutBuffer() = 0;

    /// True when port n exists and can be opened, or exists and is held by
    /// another program. Leaves the port closed.
    virtual bool isPortAvailable(int n) const = 0;

    /// The available ports among first to last, in order.
    virtual QList<int> availablePorts(int first, int last) const
    {
        QList<int> ports;
        for (int n = first; n <= last; ++n) {
            if (isPortAvailable(n))
                ports << n;
        }
        return ports;
    }

    /// Parity name as the status bar shows it ("None", "Odd", ...).
    virtual QString parityName() const { return QStringLiteral("None"); }

    static QString portName(int n) { return QStringLiteral("COM%1").arg(n); }

signals:
    /// Bytes arrived from the sensor, in order.
    void bytesReceived(const QByteArray &bytes);
    /// The port failed while open (device vanished, connection lost or
    /// refused). The port is closed by then.
    void portFailed(const QString &message);
    /// The line of a port that was opened is set: isLineReady() holds now.
    void lineReady();
};
