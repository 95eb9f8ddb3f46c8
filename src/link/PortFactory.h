// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class SerialPort;

/// Where a port name becomes a backend: a serial device for a device name,
/// NetworkSerialPort for "rfc2217://HOST:PORT" and "socket://HOST:PORT".
/// Every program and every port of a program takes its backend from here.
class PortFactory
{
public:
    /// The backend for name, not yet open. Throws LinkError, saying why,
    /// for a name that PortName does not accept.
    static std::unique_ptr<SerialPort> create(const QString &name);
    /// The application's numbered port: each number resolves through the
    /// port map (PortMap::systemResolver) to a name, and the name to its
    /// backend, when the port is opened.
    static std::unique_ptr<SerialPort> createMapped();
};
