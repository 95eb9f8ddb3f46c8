// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationPort.h"

#include "PortFactory.h"
#include "SerialPort.h"

#include <QRegularExpression>

#include <algorithm>

// Turns the operator's text into ports and ports into serial backends. parse judges one entry;
// parseList splits a text, passes each entry to parse and drops repeats. joinNames writes such a
// list back as text that parseList reads again, and makeBackend chooses the backend by whether the
// path is empty.
std::optional<StationPort> StationPort::parse(const QString &text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    if (name.contains(u'/'))
        return StationPort{name, 1, name};
    // "12" and "com12" both give number 12, each keeping its name as typed. "COM0" matches but is
    // refused below, and five digits do not match.
    static const QRegularExpression numbered(QStringLiteral("^(?:COM)?([0-9]{1,4})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = numbered.match(name);
    if (!match.hasMatch() || match.captured(1).toInt() < 1)
        return std::nullopt;
    return StationPort{name, match.captured(1).toInt(), {}};
}

QList<StationPort> StationPort::parseList(const QString &text, QString *error)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QList<StationPort> ports;
    for (const QString &entry : text.split(separators, Qt::SkipEmptyParts)) {
        const std::optional<StationPort> port = parse(entry);
        if (!port) {
            // One bad entry drops the whole list: "1, x, 3" returns no ports and names 'x'. Empty
            // text returns no ports as well, but with error cleared, so callers must look at
            // error.
            if (error)
                *error = QStringLiteral("'%1' is neither a port number (1 or more) nor a device path").arg(entry);
            return {};
        }
        // "3" and "COM3" are one port, and the first name stays. Numbers are compared only when
        // both paths are empty, because a device path also carries number 1.
        const bool known = std::any_of(ports.cbegin(), ports.cend(), [&](const StationPort &p) {
            return p.path.isEmpty() ? port->path.isEmpty() && p.number == port->number : p.path == port->path;
        });
        if (!known)
            ports << *port;
    }
    if (error)
        error->clear();
    return ports;
}

QString StationPort::joinNames(const QList<StationPort> &ports)
{
    QStringList names;
    for (const StationPort &port : ports)
        names << port.name;
    return names.join(QStringLiteral(", "));
}

std::unique_ptr<SerialPort> StationPort::makeBackend() const
{
    // A device's or a serial device server's name opens as it is; a number
    // through the application's port map.
    std::unique_ptr<SerialPort> port = path.isEmpty() ? PortFactory::createMapped() : PortFactory::create(path);
    port->setPortNumber(number);
    return port;
}
