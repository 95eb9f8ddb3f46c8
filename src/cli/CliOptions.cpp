// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOptions.h"

#include "PortName.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

using Command = CliOptions::Command;

// One row of the command table. parse() uses it to find a command by name, to refuse options that
// the command does not take, and to decide whether a FILE must follow.
struct CommandInfo {
    Command command;
    const char *name;
    /// The options of the command besides the shared ones.
    QStringList options;
    bool takesFile = false;
};

// Built on the first call and shared afterwards, so the pointers that find() returns stay valid
// until the program ends. The size 11 must match the number of rows: a larger one would leave a
// row with a null name.
const std::array<CommandInfo, 11> &commands()
{
    static const std::array<CommandInfo, 11> table{{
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
        {Command::Stats, "stats", RecordsOptions::statsOptions(), false},
    }};
    return table;
}

// Null for a command without a row, such as None; commandName() turns that into an empty string.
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

// A lone "-" and an empty argument count as positional. "--" passes as an option here and is
// singled out in parse().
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

/// A port option's value as the port a command opens: a number of the
/// application's numbering, or a device's or serial device server's name.
/// Empty, with error set, when it is neither.
QString portValue(const QString &value, QString &error)
{
    // Tested before the number pattern, because a path or server name would otherwise be refused
    // as a bad number.
    if (value.contains(u'/') || PortName::looksLikeNetwork(value)) {
        const PortName name = PortName::parse(value);
        if (!name.isValid())
            error = QStringLiteral("--port: %1").arg(name.error());
        return name.isValid() ? name.text() : QString();
    }
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    // Nine digits at most keep toInt() within an int. "0" fits the pattern, hence the separate
    // test for 1 or more.
    if (!number.match(value).hasMatch() || value.toInt() < 1) {
        error = QStringLiteral("--port: '%1' is neither a port number (1 or more) nor a device path").arg(value);
        return {};
    }
    // Written back from the number, so "007" and "7" become the same text and applyPort() sees the
    // duplicate.
    return QString::number(value.toInt());
}

/// Names with a slash or a scheme are devices or servers; the rest numbers.
bool isNumbered(const QString &port)
{
    return !port.contains(u'/');
}

void applyPort(CliOptions &o, const QString &value)
{
    // The first --port is the port of a one-port command.
    const bool first = !o.portGiven;
    o.portGiven = true;
    const QString port = portValue(value, o.error);
    if (port.isEmpty())
        return;
    // "--port 3 --port 03 --port /dev/ttyS0" gives two entries, "3" and "/dev/ttyS0". A repeated
    // port therefore does not turn a command into one on several ports.
    if (!o.ports.contains(port))
        o.ports << port;
    if (!first)
        return;
    if (isNumbered(port))
        o.portNumber = port.toInt();
    else
        o.devicePath = port;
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
    // Accepts "2", "2.", "2.5" and ".5", but no sign, exponent or "nan". The finite test is still
    // needed: a very long row of digits fits the pattern and overflows to infinity.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]*)?$|^\\.[0-9]+$"));
    const double factor = value.toDouble();
    if (!decimal.match(value).hasMatch() || !std::isfinite(factor))
        o.error = QStringLiteral("--cal-factor: '%1' is not a number of 0 or more").arg(value);
    else
        o.calFactor = factor;
}

} // namespace

// Works in two passes. The loop reads options in any position and stops at the first error; then
// the command is looked up and the collected options and positional arguments are checked against
// its row. Nothing is thrown: the caller must look at error before using the rest, as fields read
// before the failure stay set.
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
        // Splits at the first "=" only, so a value may contain further ones: "--port=3" gives
        // "--port" and "3".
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
            // The next argument is taken whatever it looks like: in "--count --json" the value is
            // "--json", which applyCount() then refuses.
            value = arguments[++i];
            hasValue = true;
        }
        // --simulate is the one option whose value is optional, and only "=" can attach it. In
        // "--simulate X" the X stays a positional argument.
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
            // apply() returns the error text; an empty one lets the loop go on.
            o.error = o.records.apply(option, value);
            given << option;
        } else {
            o.error = QStringLiteral("unknown option %1").arg(option) + usageHint();
        }
    }
    if (!o.error.isEmpty())
        return o;

    // "help write" thus equals "write --help": the word is dropped and the next one is looked up
    // as the command.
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
    // Help needs only the command, so "write --help" passes without a FILE. --version gets no such
    // shortcut, and a command beside it is still checked in full.
    if (o.help)
        return o;

    // Has to run before the general checks below, which judge the same two lists.
    if (info->command == Command::Records) {
        o.error = o.records.takeImport(positional, given);
        if (!o.error.isEmpty()) {
            o.error += usageHint();
            return o;
        }
    }
    // The shared options --port, --simulate, --help and --version are never put in given, so they
    // pass for every command. "ports --json" ends here.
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
    // Whatever remains after the FILE was taken is too much; only the first extra argument is
    // named.
    if (!positional.isEmpty()) {
        o.error = QStringLiteral("%1: unexpected argument '%2'").arg(QLatin1String(info->name), positional.first())
                  + usageHint();
        return o;
    }
    // At most one of these errors is set. Ports are counted after duplicates were dropped, so
    // "save FILE --port 3 --port 3" is accepted.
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

// The error text in parse() lists these commands by name, so both must change together. A command
// not listed here gets false and takes one port only.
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

// Makes the options for one of several ports; index must lie within ports. The copy looks as if
// only that port had been given, apart from oneLine, which is taken from the full list and keeps
// each sensor's result on one line.
CliOptions CliOptions::forPort(int index) const
{
    CliOptions one = *this;
    const QString &port = ports.at(index);
    one.ports = {port};
    one.oneLine = ports.size() > 1;
    // The copy still carries the path and number of the first --port. Both are reset, or port "5"
    // after "/dev/ttyS0" would keep the path, which wins over the number when the port is opened.
    one.devicePath.clear();
    one.portNumber = 1;
    if (isNumbered(port))
        one.portNumber = port.toInt();
    else
        one.devicePath = port;
    return one;
}

QString CliOptions::commandName(Command command)
{
    const CommandInfo *info = find(command);
    return info ? QLatin1String(info->name) : QString();
}
