// SPDX-License-Identifier: GPL-3.0-or-later
#include "MappedPort.h"

#include "LinkError.h"
#include "PortFactory.h"
#include "PortMap.h"
#include "PortName.h"
#include "QtSerialPortBackend.h"

#include <QHash>

#include <algorithm>

// Forwards a numbered port's work to a backend that is built only when the port is opened. open()
// asks the locator for a resolver, turns the number into a name and keeps the current backend
// while that name is unchanged; otherwise PortFactory makes a new one, whose signals are passed on
// as this port's own. Puts and flushes need a backend and throw LinkError before the first
// successful lookup, while the state queries fall back to closed, not ready and an empty output
// buffer. The availability queries look names up afresh and leave the backend alone.
MappedPort::MappedPort(QObject *parent)
    : MappedPort(Locator([] { return PortMap::systemResolver(); }), parent)
{
}

// The locator hands back the same resolver each time, but open() still calls that resolver anew,
// so its answers may change between openings.
MappedPort::MappedPort(Resolver resolver, QObject *parent)
    : MappedPort(Locator([resolver = std::move(resolver)] { return resolver; }), parent)
{
}

MappedPort::MappedPort(Locator locator, QObject *parent)
    : SerialPort(parent)
    , m_locator(std::move(locator))
{
}

MappedPort::~MappedPort() = default;

void MappedPort::setPortNumber(int n)
{
    // The same number on an open port goes on to close and reopen, which looks the name up again.
    if (n == m_portNumber && !isOpen())
        return;
    const bool reopen = isOpen();
    if (reopen)
        close();
    m_portNumber = n;
    // If this throws, the port stays closed and already carries the new number.
    if (reopen)
        open();
}

void MappedPort::open()
{
    if (isOpen())
        return;
    const Resolver resolve = m_locator ? m_locator() : Resolver();
    const QString name = resolve ? resolve(m_portNumber).trimmed() : QString();
    if (name.isEmpty())
        throw LinkError(QStringLiteral("%1 does not exist").arg(portName(m_portNumber)));
    if (!m_backend || name != m_name) {
        std::unique_ptr<SerialPort> next;
        try {
            // Made before the old backend is given up, so a name the factory rejects leaves
            // m_backend and m_name as they were.
            next = PortFactory::create(name);
        } catch (const LinkError &e) {
            throw LinkError(QStringLiteral("%1: %2").arg(portName(m_portNumber), e.message()));
        }
        if (m_backend) {
            // Its late notices must not reach this port any more.
            disconnect(m_backend.get(), nullptr, this, nullptr);
            // Deletion waits for the event loop, since this call may come from inside one of the
            // old backend's own signals.
            m_backend.release()->deleteLater();
        }
        m_backend = std::move(next);
        m_name = name;
        connect(m_backend.get(), &SerialPort::bytesReceived, this, &SerialPort::bytesReceived);
        connect(m_backend.get(), &SerialPort::portFailed, this, &SerialPort::portFailed);
        connect(m_backend.get(), &SerialPort::lineReady, this, &SerialPort::lineReady);
    }
    m_backend->setPortNumber(m_portNumber);
    m_backend->open();
}

void MappedPort::close()
{
    if (m_backend)
        m_backend->close();
}

bool MappedPort::isOpen() const
{
    return m_backend && m_backend->isOpen();
}

bool MappedPort::isLineReady() const
{
    return m_backend && m_backend->isLineReady();
}

SerialPort &MappedPort::backend(const char *operation) const
{
    // Tests only that a backend exists; after close() it is still there and answers the call
    // itself.
    if (!m_backend)
        throw LinkError(QStringLiteral("%1 failed: port %2 is not open")
                            .arg(QLatin1String(operation), portName(m_portNumber)));
    return *m_backend;
}

void MappedPort::putChar(char c)
{
    backend("Put").putChar(c);
}

void MappedPort::putString(QByteArrayView text)
{
    backend("Put").putString(text);
}

quint16 MappedPort::outBuffFree() const
{
    return m_backend ? m_backend->outBuffFree() : quint16(BufferSize);
}

void MappedPort::flushInBuffer()
{
    backend("Flush").flushInBuffer();
}

void MappedPort::flushOutBuffer()
{
    backend("Flush").flushOutBuffer();
}

bool MappedPort::nameAvailable(int n, const QString &name) const
{
    const PortName parsed = PortName::parse(name);
    if (!parsed.isValid())
        return false;
    // A port held open here counts as available without being probed.
    if (parsed.isNetwork() || (isOpen() && name == m_name))
        return true;
    const QString device = parsed.text();
    const QtSerialPortBackend probe(QtSerialPortBackend::Resolver([device](int) { return device; }));
    return probe.isPortAvailable(n);
}

bool MappedPort::isPortAvailable(int n) const
{
    const Resolver resolve = m_locator ? m_locator() : Resolver();
    const QString name = resolve ? resolve(n).trimmed() : QString();
    return !name.isEmpty() && nameAvailable(n, name);
}

QList<int> MappedPort::availablePorts(int first, int last) const
{
    // One look at the system for the whole list: the names first, then the
    // devices among them, all at once.
    const Resolver resolve = m_locator ? m_locator() : Resolver();
    QHash<int, QString> devices;
    QList<int> ports;
    for (int n = first; resolve && n <= last; ++n) {
        const QString name = resolve(n).trimmed();
        const PortName parsed = PortName::parse(name);
        if (name.isEmpty() || !parsed.isValid())
            continue;
        if (parsed.isNetwork() || (isOpen() && name == m_name))
            ports << n;
        else
            devices.insert(n, parsed.text());
    }
    if (!devices.isEmpty()) {
        // Numbers missing from the hash resolve to an empty name in the probe.
        const QtSerialPortBackend probe(
            QtSerialPortBackend::Resolver([devices](int n) { return devices.value(n); }));
        ports += probe.availablePorts(first, last);
    }
    // Network and held ports were added first: with devices at 1 and 3 and a network name at 2,
    // the list is 2, 1, 3 until sorted.
    std::sort(ports.begin(), ports.end());
    return ports;
}
