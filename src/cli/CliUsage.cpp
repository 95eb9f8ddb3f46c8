// SPDX-License-Identifier: GPL-3.0-or-later
// The console program's help texts: its usage and each command's.
#include "CliOptions.h"

// The general help, also returned by commandHelp() for Command::None. It is one fixed text and
// nothing in it is derived from the parser or the Command enum, so a new command or option has to
// be added here by hand. The program name is written out too, and has to be kept equal to
// CliOptions::Program.
QString CliOptions::usage()
{
    // The adjacent literals are joined into one string, so a line ends only where "\n" is written.
    // The columns are aligned by hand: command descriptions start after 32 characters and option
    // descriptions after 25. An entry too long for its column, such as stream with its three
    // options, has its description on the next line.
    return QStringLiteral(
        "Usage: verrolink-cli [--port N|NAME | --simulate[=TYPECODE]] COMMAND [ARGUMENTS]\n"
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
        "  records import FILE           load a file of records (records --json) into the records\n"
        "  stats [--sensor ID] [--station NAME] [--since DATE] [--until DATE] [--kind KIND]\n"
        "        [--json|--csv]          yield and process capability from the records\n"
        "  report --sensor ID (--pdf FILE | --html FILE)  a sensor's traceability report\n"
        "  report --line [--station NAME] [--since DATE] [--until DATE] (--pdf FILE | --html FILE)\n"
        "                                the line's statistics with their charts\n"
        "\n"
        "Options:\n"
        "  --port N|NAME          port N of the application's numbering (default 1), a device\n"
        "                         path, or a serial device server: rfc2217://HOST:PORT (Telnet\n"
        "                         with COM port control) or socket://HOST:PORT (raw TCP);\n"
        "                         repeated, identify, read, diff, write, calibrate and stream\n"
        "                         run on every port at once, each line led by its port\n"
        "  --simulate[=TYPECODE]  the built-in simulated sensor (VERROLINK_SIM_OPTIONS applies)\n"
        "  --help                 this text; COMMAND --help explains a command\n"
        "  --version              the program's version\n"
        "\n"
        "identify, read, save, diff, write and calibrate keep the application's\n"
        "production records of what they did (Records/Url, VERROLINK_RECORDS).\n"
        "\n"
        "Exit status: 0 success; 1 the sensor differs from the file, a write or\n"
        "calibration did not take, or the write was declined; 2 an error (bad\n"
        "arguments or file, no port, no answer).\n");
}

// Each command's case returns its own text. There is no default label, so a compiler that checks
// switches over enums can point out a new Command without a case; until it has one, it gets the
// general usage from the last line.
QString CliOptions::commandHelp(Command command)
{
    switch (command) {
    case Command::Ports:
        // The range "1 to 50" repeats LastListedPort in CliPorts.cpp, and the two have to change
        // together. The sources in brackets stand in the order in which ports() hands them to
        // PortMap::resolve(): environment, settings, devices present.
        return QStringLiteral(
            "Usage: verrolink-cli ports\n\n"
            "Lists the ports 1 to 50 that name a device: the port number, the device and\n"
            "\"available\" or \"not available\". Ports are numbered as in the application\n"
            "(VERROLINK_PORTS, the settings' Ports/COMn, then the serial devices present).\n");
    case Command::Identify:
        // Names the seven fields in the order in which identityLines() in CliReport.cpp lists
        // them. The quoted "V" is the command that CliSession::detect() sends.
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|NAME] identify [--json]\n\n"
            "Asks the sensor who it is (\"V\") and prints its type code, type name,\n"
            "firmware, version, coil count, identification and model.\n");
    case Command::Read:
        // The reply and the values correspond to what configurationText() prints, which also has a
        // ConfigOffset line between them. That line lets a reader turn the reduced counts of a
        // linear sensor back into the sensor's own: a count of 990 with an offset of 10 stands for
        // 1000.
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|NAME] read [--json]\n\n"
            "Reads the configuration (\"C\") and prints the reply and each value as the\n"
            "Manual Setup page shows it: counts, and volts, percent or degrees where the\n"
            "page shows them. Counts of linear sensors are less the installation's\n"
            "ConfigOffset, as on the page.\n");
    case Command::Save:
        // save takes a single FILE, and usage() does not list it among the commands that run on
        // several ports at once.
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|NAME] save FILE\n\n"
            "Reads the sensor and keeps its identity and configuration in FILE\n"
            "(replaced if it exists). The format is described in docs/config-file.md.\n");
    case Command::Diff:
        // Scripts can branch on these three exit statuses, and usage() states them as well, so a
        // change has to be made in both texts. The sample line shows a difference and so belongs
        // to status 1.
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|NAME] diff FILE\n\n"
            "Prints the values in which the sensor differs from FILE, one per line\n"
            "(\"Range: sensor 1000, file 1200\"). Exit status 0 when they are equal,\n"
            "1 when they differ, 2 on an error. Nothing is written.\n");
    case Command::Write:
        // The steps are told in the order the user meets them: differences, question, writing,
        // reading back. The two switches are independent: --yes drops the question and --force the
        // refusal of another sensor type, so a script that writes a file of another type needs
        // both.
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|NAME] write FILE [--yes] [--force]\n\n"
            "Prints the differences, asks for confirmation (unless --yes), writes only\n"
            "the differing values with the application's write commands, reads the\n"
            "configuration back and compares it with FILE. Exit status 0 only when the\n"
            "sensor now matches FILE. A file of another sensor type is refused unless\n"
            "--force is given.\n");
    case Command::Stream:
        // The text separates two outputs: rows are the CSV, while notices about a lost port or an
        // unreadable line go to standard error, so that redirected rows stay parseable. --live and
        // --reconnect can be combined, since one chooses the kind of row and the other what
        // happens when the port goes away.
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|NAME] stream [--live] [--count N] [--reconnect]\n\n"
            "Prints CSV rows with an ISO 8601 timestamp (UTC), as fast as the sensor\n"
            "answers, until N rows have been printed or Ctrl+C is pressed. Without\n"
            "--live each row is a data line (DataValue and its second value); with\n"
            "--live a live reading (\"D\"): position, coils, baseline, strength,\n"
            "temperature code and degrees C. With --reconnect a port that goes away\n"
            "(the sensor unplugged) is waited for: one line on standard error, and the\n"
            "stream goes on once the same sensor answers again on it; another sensor\n"
            "there is told once and not streamed. A line that is not a reading is told\n"
            "on standard error, and those that follow it are counted.\n");
    case Command::Calibrate:
        // F arrives in calFactor, an optional, so an omitted factor can be told from a given 0.
        // The setting it falls back to is CliSettings::CalFac, which may itself be empty.
        return QStringLiteral(
            "Usage: verrolink-cli [--port N|NAME] calibrate [--cal-factor F]\n\n"
            "The production offset calibration: programs the default factor, reads ten\n"
            "error samples, prints the report and, when the run is accepted, writes the\n"
            "new factor (\"Piggy#\") and reads it back. F scales the average error; the\n"
            "installation's CalFac setting when not given. Exit status 0 only when the\n"
            "factor was written. Each run is kept in the production records with its\n"
            "port; with several --port options every port is calibrated at once.\n");
    // The texts of records, report and stats are kept in RecordsOptions, whose type also holds
    // these commands' parsed options. Their short forms are still repeated in usage() and need the
    // same change.
    case Command::Records:
        return RecordsOptions::recordsHelp();
    case Command::Report:
        return RecordsOptions::reportHelp();
    case Command::Stats:
        return RecordsOptions::statsHelp();
    case Command::None:
        break;
    }
    // Reached for Command::None, when help is wanted without a particular command, so the caller
    // gets a text to print in that case too.
    return usage();
}
