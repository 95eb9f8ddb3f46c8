// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SerialPort.h"

#include <functional>
#include <memory>

/// A numbered port whose backend follows the name the number maps to: a
/// serial device, or a serial device server on the network. The name is
/// looked up at each open (through the port map unless a resolver is
/// given), so a mapping changed meanwhile takes effect the next time, and
/// the backend is made for it by PortFactory.
class MappedPort : public SerialPort
{
    Q_OBJECT

public:
    /// The name for port n; empty when nothing maps it.
    using Resolver = std::function<QString(int n)>;
    /// Looks at the system's ports: a resolver for that moment.
    using Locator = std::function<Resolver()>;

    /// The system's port map.
    explicit MappedPort(QObject *parent = nullptr);
    explicit MappedPort(Resolver resolver, QObject *parent = nullptr);
    explicit MappedPort(Locator locator, QObject *parent = nullptr);
    ~MappedPort() override;

    void setPortNumber(int n) override;
    int portNumber() const override { return m_portNumber; }
    /// Throws LinkError when nothing maps the port, its name is not a port
    /// name, or its backend cannot open it.
    void open() override;
    void close() override;
    bool isOpen() const override;
    bool isLineReady() const override;

    void putChar(char c) override;
    void putString(QByteArrayView text) override;
    quint16 outBuffFree() const override;
    void flushInBuffer() override;
    void flushOutBuffer() override;

    /// A device that exists (or is held); a network name that is well formed.
    bool isPortAvailable(int n) const override;
    QList<int> availablePorts(int first, int last) const override;

    /// The name the open (or last opened) port was opened by.
    const QString &currentName() const { return m_name; }

private:
    SerialPort &backend(const char *operation) const;
    /// Whether name is available as port n, the own open port included.
    bool nameAvailable(int n, const QString &name) const;

    Locator m_locator;
    int m_portNumber = 1;
    QString m_name;
    std::unique_ptr<SerialPort> m_backend;
};
