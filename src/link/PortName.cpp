// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortName.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

/// A host name as DNS allows it: labels of letters, digits and hyphens.
bool isHostName(QStringView host)
{
    static const QRegularExpression name(
        QStringLiteral("^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return name.match(host).hasMatch();
}

} // namespace

bool PortName::looksLikeNetwork(QStringView text)
{
    static const QRegularExpression scheme(QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(text).hasMatch();
}

PortName PortName::parse(QStringView text)
{
    return parse(text, false);
}

PortName PortName::parseListening(QStringView text)
{
    PortName name = parse(text, true);
    if (name.isValid() && !name.isNetwork())
        name.m_error = QStringLiteral("'%1' is not a network port name (rfc2217://HOST:PORT or socket://HOST:PORT)")
                           .arg(name.m_text);
    return name;
}

PortName PortName::parse(QStringView text, bool anyPort)
{
    PortName name;
    name.m_text = text.trimmed().toString();
    const QString &t = name.m_text;
    if (t.isEmpty()) {
        name.m_error = QStringLiteral("no port named");
        return name;
    }
    if (!looksLikeNetwork(t)) {
        if (t.contains(QChar(0)) || t.contains(u'\n') || t.contains(u'\r'))
            name.m_error = QStringLiteral("'%1' is not a device name").arg(t);
        return name;
    }

    QStringView rest;
    if (t.startsWith(Rfc2217Scheme, Qt::CaseInsensitive)) {
        name.m_kind = Kind::Rfc2217;
        rest = QStringView(t).sliced(Rfc2217Scheme.size());
    } else if (t.startsWith(RawTcpScheme, Qt::CaseInsensitive)) {
        name.m_kind = Kind::RawTcp;
        rest = QStringView(t).sliced(RawTcpScheme.size());
    } else {
        name.m_error = QStringLiteral("'%1' is not a port name: a network port is rfc2217://HOST:PORT or "
                                      "socket://HOST:PORT")
                           .arg(t);
        return name;
    }
    // Nothing after the port: no path, no options.
    if (rest.endsWith(u'/'))
        rest.chop(1);

    const auto malformed = [&name, &t](const QString &why) {
        name.m_error = QStringLiteral("'%1' is not a port name: %2").arg(t, why);
        return name;
    };
    const qsizetype colon = rest.lastIndexOf(u':');
    if (colon < 0)
        return malformed(QStringLiteral("the TCP port is missing (HOST:PORT)"));
    QStringView host = rest.first(colon);
    const QStringView port = rest.sliced(colon + 1);

    bool portOk = false;
    const uint number = port.toUInt(&portOk);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const uint lowest = anyPort ? 0 : 1;
    if (!digits.match(port).hasMatch() || !portOk || number < lowest || number > 65535)
        return malformed(QStringLiteral("'%1' is not a TCP port (%2 to 65535)").arg(port).arg(lowest));

    if (host.startsWith(u'[') && host.endsWith(u']')) {
        host = host.sliced(1, host.size() - 2);
        QHostAddress address;
        if (!address.setAddress(host.toString()) || address.protocol() != QAbstractSocket::IPv6Protocol)
            return malformed(QStringLiteral("'%1' is not an IPv6 address").arg(host));
    } else if (host.isEmpty()) {
        return malformed(QStringLiteral("the host is missing (HOST:PORT)"));
    } else if (!isHostName(host)) {
        return malformed(QStringLiteral("'%1' is not a host name or address").arg(host));
    }
    name.m_host = host.toString();
    name.m_tcpPort = quint16(number);
    return name;
}
