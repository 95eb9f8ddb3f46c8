// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "StationPort.h"

namespace {
const QString SimulatePrefix = QStringLiteral("--simulate=");
const QString SettingsPrefix = QStringLiteral("--settings-file=");
} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine cl;
    // The first argument is the program itself. Options are few and fixed,
    // so they are matched exactly rather than guessed from prefixes.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            cl.help = true;
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            cl.version = true;
        } else if (arg == QLatin1String("--set-advanced-word")) {
            cl.setAdvancedWord = true;
        } else if (arg == QLatin1String("--simulate")) {
            cl.simulate = true;
        } else if (arg.startsWith(SimulatePrefix)) {
            cl.simulate = true;
            cl.simulateType = arg.mid(SimulatePrefix.size());
            if (cl.simulateType.isEmpty())
                cl.error = QStringLiteral("--simulate= needs a type code");
        } else if (arg == QLatin1String("--station")) {
            cl.station = true;
        } else if (arg == QLatin1String("--port")) {
            if (i + 1 >= arguments.size())
                cl.error = QStringLiteral("--port needs a port number or a device path");
            else if (!StationPort::parse(arguments[i + 1]))
                cl.error = QStringLiteral("--port: '%1' is neither a port number (1 or more) nor a device path")
                               .arg(arguments[i + 1]);
            else
                cl.stationPorts << arguments[++i];
        } else if (arg == QLatin1String("--settings-file")) {
            if (i + 1 >= arguments.size()) {
                cl.error = QStringLiteral("--settings-file needs a file name");
            } else {
                cl.settingsFile = arguments[++i];
            }
        } else if (arg.startsWith(SettingsPrefix)) {
            cl.settingsFile = arg.mid(SettingsPrefix.size());
            if (cl.settingsFile.isEmpty())
                cl.error = QStringLiteral("--settings-file= needs a file name");
        } else if (arg.startsWith(QLatin1String("--"))) {
            cl.error = QStringLiteral("Unknown option: %1").arg(arg);
        }
        // Single-dash options and plain words belong to the platform (-platform, -style, ...).
        if (!cl.error.isEmpty())
            break;
    }
    if (cl.error.isEmpty() && !cl.stationPorts.isEmpty() && !cl.station)
        cl.error = QStringLiteral("--port is only used with --station");
    if (cl.error.isEmpty() && cl.station && cl.simulate)
        cl.error = QStringLiteral("--station and --simulate exclude each other; give verrolink-sim's devices with --port");
    if (cl.error.isEmpty() && !cl.settingsFile.isEmpty() && !cl.setAdvancedWord)
        cl.error = QStringLiteral("--settings-file is only used with --set-advanced-word");
    return cl;
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Usage: verrolink [options]\n"
        "Configures a Verro position sensor over a serial port.\n"
        "\n"
        "Options:\n"
        "  --simulate[=TYPECODE]   talk to a simulated sensor instead of a serial port;\n"
        "                          the environment variable VERROLINK_SIM_OPTIONS may\n"
        "                          hold verrolink-sim options for it (\"--noise 20\")\n"
        "  --station               open the production station: one tile a port, all\n"
        "                          calibrated together\n"
        "  --port P                with --station, repeatable: a port number, COMn or a\n"
        "                          device path; the setting Station/Ports otherwise\n"
        "  --set-advanced-word     read the installation's advanced-mode word from\n"
        "                          standard input and store its hash system-wide\n"
        "  --settings-file FILE    with --set-advanced-word: write FILE instead\n"
        "  --version, -v           print the version and exit\n"
        "  --help, -h              print this help and exit\n");
}
