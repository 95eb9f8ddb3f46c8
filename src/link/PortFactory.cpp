// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortFactory.h"

#include "LinkError.h"
#include "MappedPort.h"
#include "NetworkSerialPort.h"
#include "PortName.h"
#include "QtSerialPortBackend.h"

std::unique_ptr<SerialPort> PortFactory::create(const QString &name)
{
    PortName parsed = PortName::parse(name);
    if (!parsed.isValid())
        throw LinkError(parsed.error());
    if (parsed.isNetwork())
        return std::make_unique<NetworkSerialPort>(std::move(parsed));
    const QString device = parsed.text();
    return std::make_unique<QtSerialPortBackend>(QtSerialPortBackend::Resolver([device](int) { return device; }));
}

std::unique_ptr<SerialPort> PortFactory::createMapped()
{
    return std::make_unique<MappedPort>();
}
