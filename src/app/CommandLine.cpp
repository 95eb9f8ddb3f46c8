// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "PortName.h"
#include "StationPort.h"

#include <QRegularExpression>

namespace {
// Turns the argument list into a CommandLine, without acting on it. The loop in parse sets flags
// and gathers port names; rules that depend on several options are checked afterwards, since
// options may come in any order. The helpers above parse return an error text, empty on success,
// and fill their result through a reference. The first error found is the one kept, and a
// non-empty error makes the run a console run.
const QString SimulatePrefix = QStringLiteral("--simulate=");
const QString SettingsPrefix = QStringLiteral("--settings-file=");
const QString PortPrefix = QStringLiteral("--port=");

/// A port name, checked as the port map will read it.
QString portError(const QString &value, QString &port)
{
    // Tested before PortName::parse so that a bare number such as "5" or " 5 " gets the hint about
    // the menu rather than a parser's message.
    static const QRegularExpression number(QStringLiteral("^\\s*[0-9]+\\s*$"));
    if (number.match(value).hasMatch())
        return QStringLiteral("--port takes a port's name; its number is chosen in Comms, Setup");
    const PortName name = PortName::parse(value);
    if (!name.isValid())
        return QStringLiteral("--port: %1").arg(name.error());
    // The name goes into a comma-separated port list for the run.
    if (name.text().contains(u','))
        return QStringLiteral("--port: a port name cannot hold a comma");
    // Set only once every check has passed, so a refused name leaves port as it was.
    port = name.text();
    return {};
}

/// Without --station, one port stands for the kept one.
QString singlePortError(const QStringList &given, QString &port)
{
    // No port given is not an error: port stays empty, which means the kept port is used.
    if (given.isEmpty())
        return {};
    if (given.size() > 1)
        return QStringLiteral("--port is given once, except with --station");
    return portError(given.constFirst(), port);
}

/// With --station, every port is a socket of the station.
QString stationPortsError(const QStringList &given, QStringList &ports)
{
    for (const QString &name : given) {
        // Port numbers are welcome here, unlike in portError. The parse result serves only as a
        // test; the name is stored as it was typed. Names before a bad one stay in ports, so the
        // list is meaningful only when no error is returned.
        if (!StationPort::parse(name))
            return QStringLiteral("--port: '%1' is neither a port number (1 or more) nor a port name").arg(name);
        ports << name;
    }
    return {};
}
} // namespace

// Flags set before an error remain set, so callers must look at error as well. For example,
// "--version --bogus" returns version true together with an unknown option error.
CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine cl;
    QStringList givenPorts;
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
            // "--simulate=AAB" gives the type code "AAB". Plain "--simulate" is matched earlier
            // and leaves the type empty, while "--simulated" matches neither and ends as an
            // unknown option.
            cl.simulate = true;
            cl.simulateType = arg.mid(SimulatePrefix.size());
            if (cl.simulateType.isEmpty())
                cl.error = QStringLiteral("--simulate= needs a type code");
        } else if (arg == QLatin1String("--station")) {
            cl.station = true;
        } else if (arg == QLatin1String("--settings-file")) {
            if (i + 1 >= arguments.size()) {
                cl.error = QStringLiteral("--settings-file needs a file name");
            } else {
                // Steps over the value so that the loop doesn't read it as an option. The next
                // argument is taken whatever it looks like, even when it begins with "--".
                cl.settingsFile = arguments[++i];
            }
        } else if (arg.startsWith(SettingsPrefix)) {
            cl.settingsFile = arg.mid(SettingsPrefix.size());
            if (cl.settingsFile.isEmpty())
                cl.error = QStringLiteral("--settings-file= needs a file name");
        } else if (arg == QLatin1String("--port") || arg.startsWith(PortPrefix)) {
            // Which ports are meant is known once --station has been seen
            // or not, wherever it stands.
            const bool separate = arg == QLatin1String("--port");
            if (separate && i + 1 >= arguments.size())
                cl.error = QStringLiteral("--port needs a device path or a network port");
            else
                givenPorts << (separate ? arguments[++i] : arg.mid(PortPrefix.size()));
        } else if (arg.startsWith(QLatin1String("--"))) {
            // Has to stay the last branch, because it takes whatever begins with "--" and was not
            // matched above.
            cl.error = QStringLiteral("Unknown option: %1").arg(arg);
        }
        // Single-dash options and plain words belong to the platform (-platform, -style, ...).
        if (!cl.error.isEmpty())
            break;
    }
    // Only one of stationPorts and port is ever filled, depending on --station.
    if (cl.error.isEmpty())
        cl.error = cl.station ? stationPortsError(givenPorts, cl.stationPorts) : singlePortError(givenPorts, cl.port);
    // With --station, port is empty at this point, so "--station --port COM5 --simulate" passes
    // this test and gets the station's message from the next one.
    if (cl.error.isEmpty() && cl.simulate && !cl.port.isEmpty())
        cl.error = QStringLiteral("--port and --simulate exclude each other");
    if (cl.error.isEmpty() && cl.station && cl.simulate)
        cl.error = QStringLiteral("--station and --simulate exclude each other; give verrolink-sim's devices with --port");
    // Waits until after the loop because --set-advanced-word may follow --settings-file.
    if (cl.error.isEmpty() && !cl.settingsFile.isEmpty() && !cl.setAdvancedWord)
        cl.error = QStringLiteral("--settings-file is only used with --set-advanced-word");
    return cl;
}

QString CommandLine::helpText()
{
    // This text is written by hand and parse doesn't draw on it, so a new or changed option has to
    // be entered in both places.
    return QStringLiteral(
        "Usage: verrolink [options]\n"
        "Configures a Verro position sensor over a serial port.\n"
        "\n"
        "Options:\n"
        "  --simulate[=TYPECODE]   talk to a simulated sensor instead of a serial port;\n"
        "                          the environment variable VERROLINK_SIM_OPTIONS may\n"
        "                          hold verrolink-sim options for it (\"--noise 20\")\n"
        "  --port NAME             use NAME as the kept port (Comms, Setup) for this run:\n"
        "                          a device path, or a serial device server's port,\n"
        "                          rfc2217://HOST:PORT or socket://HOST:PORT\n"
        "  --station               open the production station: one tile a port, all\n"
        "                          calibrated together\n"
        "  --station --port P ...  the station's ports, repeatable: a port number, COMn,\n"
        "                          a device path or a network port; the setting\n"
        "                          Station/Ports otherwise\n"
        "  --set-advanced-word     read the installation's advanced-mode word from\n"
        "                          standard input and store its hash system-wide\n"
        "  --settings-file FILE    with --set-advanced-word: write FILE instead\n"
        "  --version, -v           print the version and exit\n"
        "  --help, -h              print this help and exit\n");
}
