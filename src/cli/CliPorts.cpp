// SPDX-License-Identifier: GPL-3.0-or-later
// The ports a command opens, and "ports": the ports the application would
// offer, numbered as it numbers them.
#include "CliCommands.h"

#include "CliError.h"
#include "CliReport.h"
#include "MappedPort.h"
#include "PortFactory.h"
#include "PortMap.h"
#include "SimOptions.h"
#include "SimulatedPort.h"

#include <QSerialPortInfo>
#include <QSettings>

namespace {

/// The ports listed, as in the application's port setup.
constexpr int LastListedPort = 50;

} // namespace

// Collects one row for each port that exists, from the simulator or from the application's
// numbering, and prints them as one table. The two branches differ in how they decide that a port
// exists; availability comes from the probe in both.
int CliCommands::ports()
{
    QList<CliReport::PortRow> rows;
    std::unique_ptr<SerialPort> probe;
    if (m_options.simulate) {
        probe = m_portFactory(m_options);
        for (int n = 1; n <= LastListedPort; ++n) {
            // The cast relies on the factory returning a SimulatedPort whenever simulate is set,
            // as makePort() does; a factory that returns another SerialPort here would make it
            // undefined behaviour.
            if (static_cast<SimulatedPort &>(*probe).portState(n) != SimulatedPort::PortState::Absent)
                rows.append({n, QStringLiteral("(simulated)"), probe->isPortAvailable(n)});
        }
    } else {
        // The numbering of the application, worked out once for all the ports.
        QStringList devices;
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            devices << info.systemLocation();
        QSettings settings;
        const QString environment = qEnvironmentVariable(PortMap::EnvironmentVariable);
        // Holds settings by reference, so it may be called only while settings is in scope. A key
        // that is not set gives an empty string.
        const auto lookup = [&settings](const QString &key) { return settings.value(key).toString(); };
        QList<QString> located;
        for (int n = 1; n <= LastListedPort; ++n)
            located << PortMap::resolve(n, environment, lookup, devices);
        // The resolver takes its own copy of located, because probe is declared outside this block
        // and outlives the list. Port n sits at index n - 1: port 50 is located[49], and 0 or 51
        // gives an empty string.
        probe = std::make_unique<MappedPort>(MappedPort::Resolver([located](int n) {
            return n >= 1 && n <= located.size() ? located[n - 1] : QString();
        }));
        for (int n = 1; n <= LastListedPort; ++n) {
            // An unresolved number is skipped but not closed up: if only ports 1 and 4 have
            // devices, the rows are still numbered 1 and 4.
            if (!located[n - 1].isEmpty())
                rows.append({n, located[n - 1], probe->isPortAvailable(n)});
        }
    }
    m_out << CliReport::portsText(rows);
    return 0;
}

// Simulation wins over a device path, and a device path over the numbering. portNumber is not read
// here, so the caller has to hand it to the port.
std::unique_ptr<SerialPort> CliCommands::makePort(const CliOptions &options)
{
    if (options.simulate) {
        SimOptions simOptions = SimOptions::fromEnvironment();
        if (!simOptions.error.isEmpty())
            throw CliError(QStringLiteral("%1: %2").arg(QLatin1String(SimOptions::EnvironmentVariable),
                                                        simOptions.error));
        // Has to stand between fromEnvironment() and applyTo(): the type from the command line
        // replaces the environment's, while the other simulator options stay.
        if (!options.simulateType.isEmpty())
            simOptions.typeCode = options.simulateType.toLatin1();
        auto port = std::make_unique<SimulatedPort>();
        simOptions.applyTo(*port);
        return port;
    }
    if (!options.devicePath.isEmpty())
        return ::PortFactory::create(options.devicePath);
    return ::PortFactory::createMapped();
}
