// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

/// A port as a user names it: a serial device ("/dev/ttyUSB0", "COM3"), a
/// serial device server speaking Telnet with COM port control
/// ("rfc2217://HOST:PORT") or a plain TCP byte stream ("socket://HOST:PORT").
/// HOST may be a name, an IPv4 address or an IPv6 address in brackets.
///
/// Every place that takes a port name (the port map, the command lines, the
/// setup dialog) reads it through parse(), so each accepts the same names and
/// refuses the same ones with the same reason.
class PortName
{
public:
    enum class Kind { Device, Rfc2217, RawTcp };

    static constexpr QStringView Rfc2217Scheme = u"rfc2217://";
    static constexpr QStringView RawTcpScheme = u"socket://";

    /// A name that is not understood is !isValid(), with error() saying why.
    static PortName parse(QStringView text);
    /// A network name to listen on, as a server does: TCP port 0 is allowed
    /// too and means any free port.
    static PortName parseListening(QStringView text);
    /// True when text names a network port, well formed or not: it has a
    /// scheme ("xxx://").
    static bool looksLikeNetwork(QStringView text);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    Kind kind() const { return m_kind; }
    bool isNetwork() const { return m_kind != Kind::Device; }
    /// The name as given, without surrounding blanks.
    const QString &text() const { return m_text; }
    /// Network ports: the host without brackets, and the TCP port.
    const QString &host() const { return m_host; }
    quint16 tcpPort() const { return m_tcpPort; }

private:
    static PortName parse(QStringView text, bool anyPort);

    QString m_text;
    QString m_host;
    QString m_error;
    Kind m_kind = Kind::Device;
    quint16 m_tcpPort = 0;
};
