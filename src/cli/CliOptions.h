// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordsOptions.h"

#include <QString>
#include <QStringList>

#include <optional>

/// What the console program's command line asks for. Parsing needs no
/// application object and checks every value before anything is opened.
struct CliOptions {
    enum class Command { None, Ports, Identify, Read, Save, Diff, Write, Stream, Calibrate, Records, Report, Stats };

    static constexpr const char *Program = "verrolink-cli";

    Command command = Command::None;
    /// --help, "help" or "help COMMAND": the usage of the command, or of the program.
    bool help = false;
    bool version = false;

    /// --port N: the application's port numbering; 1 when not given.
    int portNumber = 1;
    /// --port PATH: a device opened as it is, outside the numbering.
    QString devicePath;
    bool portGiven = false;
    /// Every --port as given, each once; the first is portNumber or devicePath.
    QStringList ports;
    bool simulate = false;
    /// --simulate=TYPECODE; empty for the simulator's default type.
    QString simulateType;

    /// FILE of save, diff and write.
    QString file;
    bool json = false;
    bool yes = false;
    bool force = false;
    bool live = false;
    /// stream: a port that goes away is waited for, and the stream goes on
    /// when the same sensor is back.
    bool reconnect = false;
    std::optional<int> count;
    std::optional<double> calFactor;
    RecordsOptions records;
    /// identify on one of several ports: the sensor on one line.
    bool oneLine = false;

    /// Set when the arguments are not understood; one line.
    QString error;

    /// Arguments without the program name.
    static CliOptions parse(const QStringList &arguments);

    static QString commandName(Command command);
    /// The commands that run on several ports at once.
    static bool runsOnManyPorts(Command command);
    /// These options on the index-th of ports alone.
    CliOptions forPort(int index) const;
    /// The program's usage: the commands and the options they share.
    static QString usage();
    /// One command's usage.
    static QString commandHelp(Command command);
};
