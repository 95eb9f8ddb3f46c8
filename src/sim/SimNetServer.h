// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PortName.h"
#include "TelnetDecoder.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class TelnetNegotiation;

/// Serves a serial device (the simulator's pseudo-terminal) on TCP to one
/// client at a time, as a serial device server does: the bytes as they are
/// for "socket://", Telnet with COM port control (RFC 2217) for
/// "rfc2217://", where the client's line settings are applied to the device.
///
/// While no device is there (the sensor unplugged) nothing listens, so a
/// client's connection is refused; the client connected when it goes loses
/// its connection.
class SimNetServer : public QObject, private TelnetDecoder::Handler
{
    Q_OBJECT

public:
    explicit SimNetServer(PortName name, QObject *parent = nullptr);
    ~SimNetServer() override;

    /// Serves device from now on (empty: none, and stops listening). False
    /// with errorString() when the address cannot be listened on.
    bool setDevice(const QString &device);
    QString errorString() const { return m_error; }
    /// The address served, with the TCP port actually listened on.
    QString address() const;

private:
    void onNewConnection();
    void dropClient();
    void readClient();
    void readDevice();
    void writeClient(const QByteArray &bytes);
    void writeDevice(QByteArrayView bytes);
    void answerComPort(QByteArrayView payload);

    void option(uchar verb, uchar option) override;
    void subnegotiation(uchar option, QByteArrayView payload) override;

    PortName m_name;
    quint16 m_port = 0;
    QString m_device;
    QString m_error;
    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    TelnetDecoder m_decoder;
    std::unique_ptr<TelnetNegotiation> m_negotiation;
};
