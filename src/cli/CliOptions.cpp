// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOptions.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

using Command = CliOptions::Command;

struct CommandInfo {
    Command command;
    const char *name;
    /// The options of the command besides the shared ones.
    QStringList options;
    bool takesFile = false;
};

const std::array<CommandInfo, 10> &commands()
{
    static const std::array<CommandInfo, 10> table{{
        {Command::Ports, "ports", {}, false},
        {Command::Identify, "identify", {QStringLiteral("--json")}, false},
        {Command::Read, "read", {QStringLiteral("--json")}, false},
        {Command::Save, "save", {}, true},
        {Command::Diff, "diff", {}, true},
        {Command::Write, "write", {QStringLiteral("--yes"), QStringLiteral("--force")}, true},
        {Command::Stream, "stream", {QStringLiteral("--live"), QStringLiteral("--count"), QStringLiteral("--reconnect")}, false},
        {Command::Calibrate, "calibrate", {QStringLiteral("--cal-factor")}, false},
        {Command::Records, "records", RecordsOptions::recordsOptions(), false},
        {Command::Report, "report", RecordsOptions::reportOptions(), false},
    }};
    return table;
}

const CommandInfo *find(Command command)
{
    for (const CommandInfo &info : commands()) {
        if (info.command == command)
            return &info;
    }
    return nullptr;
}

const CommandInfo *find(const QString &name)
{
    for (const CommandInfo &info : commands()) {
        if (name == QLatin1String(info.name))
            return &info;
    }
    return nullptr;
}

bool isOption(const QString &argument)
{
    return argument.startsWith(u'-') && argument != u"-";
}

/// Options that take a value: the value follows after "=" or as the next argument.
bool takesValue(const QString &option)
{
    return option == u"--port" || option == u"--count" || option == u"--cal-factor" || RecordsOptions::takesValue(option);
}

QString usageHint()
{
    return QStringLiteral(" (see %1 --help)").arg(QLatin1String(CliOptions::Program));
}

void applyPort(CliOptions &o, const QString &value)
{
    // The first --port is the port of a one-port command.
    const bool first = !o.portGiven;
    o.portGiven = true;
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    if (!value.contains(u'/') && (!number.match(value).hasMatch() || value.toInt() < 1)) {
        o.error = QStringLiteral("--port: '%1' is neither a port number (1 or more) nor a device path").arg(value);
        return;
    }
    if (!o.ports.contains(value))
        o.ports << value;
    if (!first)
        return;
    if (value.contains(u'/'))
        o.devicePath = value;
    else
        o.portNumber = value.toInt();
}

void applyCount(CliOptions &o, const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    if (!number.match(value).hasMatch() || value.toInt() < 1)
        o.error = QStringLiteral("--count: '%1' is not a number of rows (1 or more)").arg(value);
    else
        o.count = value.toInt();
}

void applyCalFactor(CliOptions &o, const QString &value)
{
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]*)?$|^\\.[0-9]+$"));
    const double factor = value.toDouble();
    if (!decimal.match(value).hasMatch() || !std::isfinite(factor))
        o.error = QStringLiteral("--cal-factor: '%1' is not a number of 0 or more").arg(value);
    else
        o.calFactor = factor;
}

} // namespace

CliOptions CliOptions::parse(const QStringList &arguments)
{
    CliOptions o;
    QStringList positional;
    QStringList given; // the command's own options, checked once the command is known
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size() && o.error.isEmpty(); ++i) {
        const QString argument = arguments[i];
        if (optionsEnded || !isOption(argument)) {
            positional << argument;
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        QString option = argument;
        QString value;
        bool hasValue = false;
        if (const qsizetype equals = argument.indexOf(u'='); equals > 0) {
            option = argument.first(equals);
            value = argument.mid(equals + 1);
            hasValue = true;
        }
        if (takesValue(option) && !hasValue) {
            if (i + 1 >= arguments.size()) {
                o.error = QStringLiteral("%1 needs a value").arg(option);
                break;
            }
            value = arguments[++i];
            hasValue = true;
        }
        if (hasValue && !takesValue(option) && option != u"--simulate") {
            o.error = QStringLiteral("%1 takes no value").arg(option);
            break;
        }

        if (option == u"--help" || option == u"-h") {
            o.help = true;
        } else if (option == u"--version") {
            o.version = true;
        } else if (option == u"--port") {
            applyPort(o, value);
        } else if (option == u"--simulate") {
            o.simulate = true;
            o.simulateType = value;
        } else if (option == u"--json") {
            o.json = true;
            given << option;
        } else if (option == u"--yes") {
            o.yes = true;
            given << option;
        } else if (option == u"--force") {
            o.force = true;
            given << option;
        } else if (option == u"--live") {
            o.live = true;
            given << option;
        } else if (option == u"--reconnect") {
            o.reconnect = true;
            given << option;
        } else if (option == u"--count") {
            applyCount(o, value);
            given << option;
        } else if (option == u"--cal-factor") {
            applyCalFactor(o, value);
            given << option;
        } else if (RecordsOptions::isOption(option)) {
            o.error = o.records.apply(option, value);
            given << option;
        } else {
            o.error = QStringLiteral("unknown option %1").arg(option) + usageHint();
        }
    }
    if (!o.error.isEmpty())
        return o;

    if (!positional.isEmpty() && positional.first() == u"help") {
        o.help = true;
        positional.removeFirst();
    }
    if (positional.isEmpty()) {
        if (!o.help && !o.version)
            o.error = QStringLiteral("no command given") + usageHint();
        return o;
    }
    const QString name = positional.takeFirst();
    const CommandInfo *info = find(name);
    if (!info) {
        o.error = QStringLiteral("unknown command '%1'").arg(name) + usageHint();
        return o;
    }
    o.command = info->command;
    if (o.help)
        return o;

    for (const QString &option : given) {
        if (!info->options.contains(option)) {
            o.error = QStringLiteral("%1 takes no %2 option").arg(QLatin1String(info->name), option) + usageHint();
            return o;
        }
    }
    if (info->takesFile) {
        if (positional.isEmpty()) {
            o.error = QStringLiteral("%1 needs a FILE").arg(QLatin1String(info->name)) + usageHint();
            return o;
        }
        o.file = positional.takeFirst();
    }
    if (!positional.isEmpty()) {
        o.error = QStringLiteral("%1: unexpected argument '%2'").arg(QLatin1String(info->name), positional.first())
                  + usageHint();
        return o;
    }
    if (o.simulate && o.portGiven)
        o.error = QStringLiteral("--simulate and --port exclude each other");
    else if (o.ports.size() > 1 && !CliOptions::runsOnManyPorts(o.command))
        o.error = QStringLiteral("%1 takes one --port; identify, read, diff, write, calibrate and stream take several")
                      .arg(QLatin1String(info->name));
    else if (o.ports.size() > 1 && o.command == CliOptions::Command::Write && !o.yes)
        // Several sensors cannot be asked about one by one on one terminal.
        o.error = QStringLiteral("write on several ports needs --yes");
    return o;
}

bool CliOptions::runsOnManyPorts(Command command)
{
    switch (command) {
    case Command::Identify:
    case Command::Read:
    case Command::Diff:
    case Command::Write:
    case Command::Calibrate:
    case Command::Stream:
        return true;
    default:
        return false;
    }
}

CliOptions CliOptions::forPort(int index) const
{
    CliOptions one = *this;
    const QString &port = ports.at(index);
    one.ports = {port};
    one.oneLine = ports.size() > 1;
    one.devicePath.clear();
    one.portNumber = 1;
    if (port.contains(u'/'))
        one.devicePath = port;
    else
        one.portNumber = port.toInt();
    return one;
}

QString CliOptions::commandName(Command command)
{
    const CommandInfo *info = find(command);
    return info ? QLatin1String(info->name) : QString();
}

QString CliOptions::usage()
{
    return QStringLiteral(
        "Usage: verrolink-cli [--port N|PATH | --simulate[=TYPECODE]] COMMAND [ARGUMENTS]\n"
        "\n"
        "Reads, keeps, compares and writes the configuration of a Verro sensor,\n"
        "streams its readings and calibrates its system offset.\n"
        "\n"
        "Commands:\n"
        "  ports                         the port numbers, their devices and whether each is available\n"
        "  identify [--json]             the sensor's identity and type name\n"
        "  read [--json]                 the configuration, decoded as the Manual Setup page shows it\n"
        "  save FILE                     read the configuration and keep it in FILE\n"
        "  diff FILE                     the values in which the sensor differs from FILE\n"
        "  write FILE [--yes] [--force]  write the differing values of FILE into the sensor\n"
        "  stream [--live] [--count N] [--reconnect]\n"
        "                                data lines (or live readings) as CSV rows\n"
        "  calibrate [--cal-factor F]    the production offset calibration\n"
        "  records [--sensor ID] [--station NAME] [--since DATE] [--kind KIND] [--json|--csv]\n"
        "                                the production records of every action\n"
        "  report --sensor ID (--pdf FILE | --html FILE)  a sensor's traceability report\n"
        "\n"
        "Options:\n"
        "  --port N|PATH          port N of the application's numbering (default 1), or a device;\n"
        "                         repeated, identify, read, diff, write, calibrate and stream\n"
        "                         run on every port at once, each line led by its port\n"
        "  --simulate[=TYPECODE]  the built-in simulated sensor (VERROLINK_SIM_OPTIONS applies)\n"
        "  --help                 this text; COMMAND --help explains a command\n"
        "  --version              the program's version\n"
        "\n"
        "Exit status: 0 success; 1 the sensor differs from the file, a write or\n"
        "calibration did not take, or the write was declined; 2 an error (bad\n"
        "arguments or file, no port, no answer).\n");
}

QString CliOptions::commandHelp(Command command)
{
    switch (command) {
    case Command::Ports:
        return QStringLiteral(
            "Usage: verrolink-cli ports\n\n"
            "Lists the ports 1 to 50 that name a device: the port number, the device and\n"
            "\"available\" or \"not available\". Ports are numbered as in the application\n"
            "(VERROLINK_PORTS, the settings' Ports/COMn, then the serial devices present).\n");
    case Command::Identify:
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|PATH] identify [--json]\n\n"
            "Asks the sensor who it is (\"V\") and prints its type code, type name,\n"
            "firmware, version, coil count, identification and model.\n");
    case Command::Read:
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|PATH] read [--json]\n\n"
            "Reads the configuration (\"C\") and prints the reply and each value as the\n"
            "Manual Setup page shows it: counts, and volts, percent or degrees where the\n"
            "page shows them. Counts of linear sensors are less the installation's\n"
            "ConfigOffset, as on the page.\n");
    case Command::Save:
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|PATH] save FILE\n\n"
            "Reads the sensor and keeps its identity and configuration in FILE\n"
            "(replaced if it exists). The format is described in docs/config-file.md.\n");
    case Command::Diff:
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|PATH] diff FILE\n\n"
            "Prints the values in which the sensor differs from FILE, one per line\n"
            "(\"Range: sensor 1000, file 1200\"). Exit status 0 when they are equal,\n"
            "1 when they differ, 2 on an error. Nothing is written.\n");
    case Command::Write:
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|PATH] write FILE [--yes] [--force]\n\n"
            "Prints the differences, asks for confirmation (unless --yes), writes only\n"
            "the differing values with the application's write commands, reads the\n"
            "configuration back and compares it with FILE. Exit status 0 only when the\n"
            "sensor now matches FILE. A file of another sensor type is refused unless\n"
            "--force is given.\n");
    case Command::Stream:
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|PATH] stream [--live] [--count N] [--reconnect]\n\n"
            "Prints CSV rows with an ISO 8601 timestamp (UTC), as fast as the sensor\n"
            "answers, until N rows have been printed or Ctrl+C is pressed. Without\n"
            "--live each row is a data line (DataValue and its second value); with\n"
            "--live a live reading (\"D\"): position, coils, baseline, strength,\n"
            "temperature code and degrees C. With --reconnect a port that goes away\n"
            "(the sensor unplugged) is waited for: one line on standard error, and the\n"
            "stream goes on once the same sensor answers again on it.\n");
    case Command::Calibrate:
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|PATH] calibrate [--cal-factor F]\n\n"
            "The production offset calibration: programs the default factor, reads ten\n"
            "error samples, prints the report and, when the run is accepted, writes the\n"
            "new factor (\"Piggy#\") and reads it back. F scales the average error; the\n"
            "installation's CalFac setting when not given. Exit status 0 only when the\n"
            "factor was written. Each run is kept in the production records with its\n"
            "port; with several --port options every port is calibrated at once.\n");
    case Command::Records:
        return RecordsOptions::recordsHelp();
    case Command::Report:
        return RecordsOptions::reportHelp();
    case Command::None:
        break;
    }
    return usage();
}
